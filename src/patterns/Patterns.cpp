/*
 * Keeps the current position in the pattern sequence; ApplyStep moves it through StepPattern,
 * whose clamp keeps the index valid for the colour lookup.
 */
#include "patterns/Patterns.h"

#include <cstddef>

namespace patterns {

std::int32_t PatternIndex = 0; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void ApplyStep(Step step) {
    PatternIndex = StepPattern(PatternIndex, step);
}

ColorWord CurrentColor() {
    return PatternColors.at(static_cast<std::size_t>(PatternIndex));
}

// Does not depend on PatternIndex.
ColorWord FirstColor() {
    return PatternColors[0];
}

bool GridWanted() {
    return PatternWantsGrid(PatternIndex);
}

ColorWord GridColor() {
    return GridColorFor(PatternIndex);
}

} // namespace patterns
