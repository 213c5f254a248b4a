/*
 * Builds the contents of window-manager properties as plain values, without talking to the server.
 * In the hint arrays the first word holds flags that say which later words count, so a value and
 * its flag must be set together.
 */
#include "forms/xcb/WmHints.h"

namespace forms::xcb {

namespace {

constexpr std::uint32_t USPosition = 1U << 0U;
constexpr std::uint32_t USSize = 1U << 1U;
constexpr std::uint32_t PPosition = 1U << 2U;
constexpr std::uint32_t PSize = 1U << 3U;
constexpr std::uint32_t PMinSize = 1U << 4U;
constexpr std::uint32_t PMaxSize = 1U << 5U;
constexpr std::uint32_t InputHint = 1U << 0U;
constexpr std::uint32_t StateHint = 1U << 1U;
constexpr std::uint32_t NormalState = 1;
constexpr std::uint32_t MotifFunctionsFlag = 1U << 0U;
constexpr std::uint32_t MotifDecorationsFlag = 1U << 1U;
constexpr std::uint32_t MotifMove = 1U << 2U;
constexpr std::uint32_t MotifClose = 1U << 5U;
constexpr std::uint32_t MotifBorder = 1U << 1U;
constexpr std::uint32_t MotifTitle = 1U << 3U;
constexpr std::uint32_t MotifMenu = 1U << 4U;

// A negative position keeps its two's complement bits: -5 becomes 0xFFFFFFFB.
[[nodiscard]] std::uint32_t Word32(int value) {
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::array<std::uint32_t, 18> NormalHints(const TRect& bounds, bool fixedSize) {
    std::array<std::uint32_t, 18> hints{};
    const auto width = Word32(bounds.Width());
    const auto height = Word32(bounds.Height());
    hints[0] = USPosition | USSize | PPosition | PSize | (fixedSize ? PMinSize | PMaxSize : 0U);
    hints[1] = Word32(bounds.Left);
    hints[2] = Word32(bounds.Top);
    hints[3] = width;
    hints[4] = height;
    if (fixedSize) {
        // Minimum equal to maximum leaves no room to resize: for 640 x 480, words 5 and 7 are 640,
        // 6 and 8 are 480. Otherwise they stay 0 and unflagged.
        hints[5] = hints[7] = width;
        hints[6] = hints[8] = height;
    }
    return hints;
}

std::array<std::uint32_t, 9> FocusHints() {
    // The 1 is the input field, set to true; the six words not given are zero.
    return {InputHint | StateHint, 1, NormalState};
}

std::array<std::uint32_t, 5> NoDecorations() {
    // The flag makes the zero decorations word count; without it the zero would be ignored.
    return {MotifDecorationsFlag, 0, 0, 0, 0};
}

std::array<std::uint32_t, 5> DialogDecorations() {
    return {MotifFunctionsFlag | MotifDecorationsFlag, MotifMove | MotifClose,
            MotifBorder | MotifTitle | MotifMenu, 0, 0};
}

std::vector<std::uint32_t> IconProperty(const TIcon& icon) {
    if (icon.IsEmpty()) {
        return {};
    }
    std::vector<std::uint32_t> data;
    data.reserve(icon.Pixels.size() + 2);
    data.push_back(Word32(icon.Width));
    data.push_back(Word32(icon.Height));
    data.insert(data.end(), icon.Pixels.begin(), icon.Pixels.end());
    return data;
}

} // namespace forms::xcb
