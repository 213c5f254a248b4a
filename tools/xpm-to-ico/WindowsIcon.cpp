/*
 * Scales one icon to a fixed list of square sizes and packs the results, smallest first, into a
 * single icon file.
 */
#include "WindowsIcon.h"

#include "IcoWriter.h"
#include "IconScaler.h"

#include <array>
#include <vector>

namespace tools {

std::string WriteWindowsIcon(const forms::TIcon& icon) {
    constexpr std::array Sizes{16, 20, 24, 32, 40, 48, 64, 256};
    std::vector<forms::TIcon> images;
    images.reserve(Sizes.size());
    for (const int size : Sizes) {
        images.push_back(ScaleIcon(icon, size, size));
    }
    return WriteIco(images);
}

} // namespace tools
