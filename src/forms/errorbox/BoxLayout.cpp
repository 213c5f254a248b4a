/*
 * Turns the measured sizes of the message and the button label into rectangles for the box and its
 * parts. The sizes come first, the box taking the widest of its rows, and the positions follow
 * from them. The icon and the text are centred on each other in one row, with the button below.
 */
#include "forms/errorbox/BoxLayout.h"

#include <algorithm>

namespace forms::errorbox {

namespace {

constexpr int Margin = 16;
constexpr int IconSize = 32;
constexpr int IconGap = 14;
constexpr int ButtonGap = 18;
constexpr int ButtonPadX = 24;
constexpr int ButtonPadY = 7;
constexpr int MinButtonWidth = 88;
constexpr int MinBoxWidth = 260;

[[nodiscard]] TRect At(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

} // namespace

// A 300 by 20 text and a 20 by 17 label give an 88 by 31 button and a box of 378 by 113, with the
// text at top 22 and the button at top 66.
TBoxLayout LayOutBox(TSize textSize, TSize labelSize, const TRect& monitor) {
    const int buttonWidth = std::max(MinButtonWidth, labelSize.Width + 2 * ButtonPadX);
    const int buttonHeight = labelSize.Height + 2 * ButtonPadY;
    const int width = std::max({MinBoxWidth, Margin + IconSize + IconGap + textSize.Width + Margin,
                                buttonWidth + 2 * Margin});
    const int bodyHeight = std::max(IconSize, textSize.Height);
    const int height = Margin + bodyHeight + ButtonGap + buttonHeight + Margin;

    TBoxLayout layout;
    layout.Box = At(monitor.Left + (monitor.Width() - width) / 2,
                    monitor.Top + (monitor.Height() - height) / 2, width, height);
    layout.Icon = At(Margin, Margin + (bodyHeight - IconSize) / 2, IconSize, IconSize);
    layout.Text = At(Margin + IconSize + IconGap, Margin + (bodyHeight - textSize.Height) / 2,
                     textSize.Width, textSize.Height);
    layout.Button =
        At((width - buttonWidth) / 2, height - Margin - buttonHeight, buttonWidth, buttonHeight);
    return layout;
}

} // namespace forms::errorbox
