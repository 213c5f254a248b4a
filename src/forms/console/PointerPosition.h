#pragma once

#include "forms/Rect.h"

#include <algorithm>
#include <cmath>

namespace forms::console {

// Where the pointer is on the screen, in whole pixels, always on it. Relative motion keeps its
// fractions, so that slow movements add up instead of being lost to rounding.
class TPointerPosition {
  public:
    explicit TPointerPosition(TSize screen)
        : screen_(screen), x_(0.5 * screen.Width), y_(0.5 * screen.Height) {}

    void Move(double dx, double dy) {
        x_ = Clamp(x_ + dx, screen_.Width);
        y_ = Clamp(y_ + dy, screen_.Height);
    }
    // An absolute device: the fraction of the screen across and down, 0 to 1.
    void MoveTo(double across, double down) {
        x_ = Clamp(across * screen_.Width, screen_.Width);
        y_ = Clamp(down * screen_.Height, screen_.Height);
    }

    [[nodiscard]] TPoint At() const {
        return {static_cast<int>(std::floor(x_)), static_cast<int>(std::floor(y_))};
    }

  private:
    // Anywhere on the last pixel still counts as that pixel.
    [[nodiscard]] static double Clamp(double value, int side) {
        return std::clamp(value, 0.0,
                          std::max(0.0, std::nextafter(static_cast<double>(side), 0.0)));
    }

    TSize screen_;
    double x_;
    double y_;
};

} // namespace forms::console
