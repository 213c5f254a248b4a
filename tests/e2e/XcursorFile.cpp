#include "XcursorFile.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace e2e {

namespace {

// The Xcursor format: a header ("Xcur", header size, version, entry count), a table of
// (type, nominal size, offset) entries, and chunks; an image chunk's header is nine words
// (header size, type, size, version, width, height, xhot, yhot, delay), then its pixels.
constexpr std::uint32_t ImageType = 0xfffd0002;
constexpr std::size_t Word = 4;
constexpr std::size_t ImageHeaderWords = 9;

class Words {
  public:
    explicit Words(std::vector<char> bytes) : bytes_(std::move(bytes)) {}
    [[nodiscard]] bool Has(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= (bytes_.size() - offset) / Word;
    }
    // Little-endian, as the format is.
    [[nodiscard]] std::uint32_t At(std::size_t offset) const {
        std::uint32_t value = 0;
        for (std::size_t i = Word; i-- > 0;) {
            value = (value << 8U) | static_cast<std::uint8_t>(bytes_[offset + i]);
        }
        return value;
    }

  private:
    std::vector<char> bytes_;
};

} // namespace

std::optional<xharness::CursorImage> ReadXcursor(const std::filesystem::path& file,
                                                 std::uint32_t nominalSize) {
    std::ifstream in(file, std::ios::binary);
    const Words words(std::vector<char>(std::istreambuf_iterator<char>(in), {}));
    if (!words.Has(0, 4) || words.At(0) != 0x72756358) { // "Xcur"
        return std::nullopt;
    }
    const std::uint32_t entries = words.At(3 * Word);
    for (std::size_t i = 0; i < entries && words.Has(16 + i * 3 * Word, 3); ++i) {
        const std::size_t entry = 16 + i * 3 * Word;
        if (words.At(entry) != ImageType || words.At(entry + Word) != nominalSize) {
            continue;
        }
        const std::size_t chunk = words.At(entry + 2 * Word);
        if (!words.Has(chunk, ImageHeaderWords)) {
            return std::nullopt;
        }
        xharness::CursorImage image;
        image.Width = static_cast<int>(words.At(chunk + 4 * Word));
        image.Height = static_cast<int>(words.At(chunk + 5 * Word));
        image.HotX = static_cast<int>(words.At(chunk + 6 * Word));
        image.HotY = static_cast<int>(words.At(chunk + 7 * Word));
        const std::size_t pixels = chunk + ImageHeaderWords * Word;
        const auto count =
            static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
        if (!words.Has(pixels, count)) {
            return std::nullopt;
        }
        for (std::size_t p = 0; p < count; ++p) {
            image.Pixels.push_back(words.At(pixels + p * Word));
        }
        return image;
    }
    return std::nullopt;
}

} // namespace e2e
