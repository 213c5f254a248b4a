#pragma once

#include <string>

namespace xharness {

// A rectangle on the screen in root coordinates; right and bottom are exclusive.
struct Rectangle {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    [[nodiscard]] int Right() const { return X + Width; }
    [[nodiscard]] int Bottom() const { return Y + Height; }
    [[nodiscard]] bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    [[nodiscard]] std::string Describe() const {
        return std::to_string(Width) + "x" + std::to_string(Height) + "+" + std::to_string(X) +
               "+" + std::to_string(Y);
    }
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

} // namespace xharness
