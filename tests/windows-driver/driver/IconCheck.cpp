/*
 * Opens an executable as data only and asks Windows' own icon picker which image of the icon group
 * it would choose for each size in a fixed list. The width is read from the chosen image's own
 * bytes and compared with the size asked for. Mismatches are gathered into one text, so a single
 * failure names every wrong size, while a missing resource throws at once.
 */
#include "Checks.h"
#include "kit/CheckFailure.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace driver {

namespace {

using TBytes = std::span<const unsigned char>;

// The width of an RT_ICON image: a PNG's IHDR or the BITMAPINFOHEADER's.
std::uint32_t ImageWidth(TBytes image) {
    static constexpr std::array<unsigned char, 8> Png = {0x89, 'P',  'N',  'G',
                                                         '\r', '\n', 0x1A, '\n'};
    // A PNG has its width big-endian at bytes 16 to 19, after the 8-byte signature and the chunk's
    // 4-byte length and 4-byte type: 00 00 01 00 reads as 256.
    if (image.size() >= 24 && std::equal(Png.begin(), Png.end(), image.begin())) {
        return std::uint32_t{image[16]} << 24U | std::uint32_t{image[17]} << 16U |
               std::uint32_t{image[18]} << 8U | image[19];
    }
    BITMAPINFOHEADER header{};
    kit::Expect(image.size() >= sizeof(header), "an icon image too short for its header");
    std::memcpy(&header, image.data(), sizeof(header));
    return static_cast<std::uint32_t>(header.biWidth);
}

// The bytes returned lie in the module's own mapping, so they must not be used once the module is
// freed.
TBytes Resource(HMODULE module, const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(module, name, type);
    kit::Expect(found != nullptr, "resource not found");
    return {static_cast<const unsigned char*>(LockResource(LoadResource(module, found))),
            SizeofResource(module, found)};
}

// RT_GROUP_ICON and RT_ICON, whose macros follow the UNICODE setting.
const wchar_t* const GroupIcon = MAKEINTRESOURCEW(14);
const wchar_t* const Icon = MAKEINTRESOURCEW(3);

std::string WrongSizes(HMODULE module) {
    // The group Windows picks from by size, as LoadImage and the shell do.
    const TBytes found = Resource(module, L"MAINICON", GroupIcon);
    // A copy, because the lookup below takes a pointer to non-const bytes.
    std::vector<BYTE> group(found.begin(), found.end());
    std::string wrong;
    for (const int wanted : {16, 20, 24, 32, 40, 48, 64, 256}) {
        const int id =
            LookupIconIdFromDirectoryEx(group.data(), TRUE, wanted, wanted, LR_DEFAULTCOLOR);
        const std::uint32_t width = ImageWidth(Resource(module, MAKEINTRESOURCEW(id), Icon));
        if (width != static_cast<std::uint32_t>(wanted)) {
            wrong.append(" ").append(std::to_string(wanted)).append(" (got ");
            wrong.append(std::to_string(width)).append(")");
        }
    }
    return wrong;
}

} // namespace

void ExpectIconSizes(const std::wstring& exe) {
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    kit::Expect(module != nullptr, "cannot open veskora.exe's resources");
    std::string wrong;
    // The module is freed on both paths before a failure leaves this function.
    try {
        wrong = WrongSizes(module);
    } catch (...) {
        FreeLibrary(module);
        throw;
    }
    FreeLibrary(module);
    kit::Expect(wrong.empty(), "Windows would scale another size for:" + wrong);
}

} // namespace driver
