#pragma once

#include <vector>

namespace patterns {

// Where the grid of the last two screens goes on a window width x height: a frame along the
// inside of the rectangle (0, 0)-(width, height), then lines from 0 every eighth of the side
// (the whole side when it is shorter than 8, so that one line at 0 is all). A line from one
// point to another stops a pixel short of the second, as the canvas draws it.
struct GridLines {
    int Width = 0;
    int Height = 0;
    std::vector<int> Columns; // each vertical line runs from (x, 0) to (x, Height)
    std::vector<int> Rows;    // each horizontal line from (0, y) to (Width, y)
};

[[nodiscard]] GridLines GridLinesFor(int width, int height);

} // namespace patterns
