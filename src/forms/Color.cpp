/*
 * Resolves system colours to plain RGB, so clWindowText gives black and unlisted ones grey; others
 * lose their top byte.
 */
#include "forms/Color.h"

namespace forms {

TColor ColorToRGB(TColor color) {
    if ((color & clSystemColor) != clSystemColor) {
        return color & 0x00FFFFFFU;
    }
    switch (color) {
    case clWindowText:
        return clBlack;
    case cl3DLight:
        return RGB(227, 227, 227);
    default:
        return clGray;
    }
}

} // namespace forms
