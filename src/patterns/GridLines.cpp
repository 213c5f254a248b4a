#include "patterns/GridLines.h"

namespace patterns {

namespace {

// An eighth of the side, or the whole side when that is less than 1; 1 for no side, so that
// the lines end on any size.
[[nodiscard]] int StepOf(int side) {
    return side / 8 > 0 ? side / 8 : (side > 0 ? side : 1);
}

[[nodiscard]] std::vector<int> LinesAcross(int side) {
    std::vector<int> lines;
    for (int at = 0; at < side; at += StepOf(side)) {
        lines.push_back(at);
    }
    return lines;
}

} // namespace

GridLines GridLinesFor(int width, int height) {
    return {width, height, LinesAcross(width), LinesAcross(height)};
}

} // namespace patterns
