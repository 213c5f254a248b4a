/*
 * Finds a named cursor in the user's icon themes and decodes the image whose nominal size is
 * nearest to the size wanted. LoadThemeCursor builds the directory list from the environment and
 * hands it to Find, which looks for the theme's own file first and then walks the inherited themes
 * depth first. The file found is read whole and passed to ParseXcursor, which picks an entry from
 * its table of contents and lets ImageAt check and copy the pixels. A missing or malformed file
 * comes back as an empty optional, and no state is kept between calls.
 */
#include "forms/cursor/CursorTheme.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace forms::cursor {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t Magic = 0x72756358; // "Xcur", little-endian
constexpr std::uint32_t ImageChunk = 0xfffd0002;
constexpr std::size_t HeaderBytes = 16;
constexpr std::size_t TocEntryBytes = 12;
constexpr std::size_t ImageHeaderBytes = 36;
// A sanity bound on an image side, far above any real cursor.
constexpr std::uint32_t MaxSide = 1024;
// Themes inherit themes; a loop among them must end.
constexpr int MaxInheritDepth = 8;

// Little-endian words at byte offsets, bounds checked.
class TWords {
  public:
    explicit TWords(const std::vector<char>& bytes) : bytes_(bytes) {}
    // Subtracting after the first test avoids a sum that could wrap round for a huge offset: in
    // 100 bytes, 4 bytes at 96 fit, while 4 at 98 do not, since just 2 are left.
    [[nodiscard]] bool Has(std::size_t offset, std::size_t bytes) const {
        return offset <= bytes_.size() && bytes <= bytes_.size() - offset;
    }
    // Built from the highest byte down, so the host's byte order does not matter: bytes 58 63 75
    // 72 (hex) give 0x72756358. The cast keeps a byte above 0x7f from sign-extending over the
    // others. Nothing is checked here; callers ask Has first.
    [[nodiscard]] std::uint32_t At(std::size_t offset) const {
        std::uint32_t value = 0;
        for (std::size_t i = 4; i-- > 0;) {
            value = (value << 8U) | static_cast<unsigned char>(bytes_[offset + i]);
        }
        return value;
    }

  private:
    const std::vector<char>& bytes_;
};

[[nodiscard]] std::uint32_t Distance(std::uint32_t a, std::uint32_t b) {
    return a > b ? a - b : b - a;
}

[[nodiscard]] std::optional<TCursorImage> ImageAt(const TWords& words, std::size_t chunk) {
    if (!words.Has(chunk, ImageHeaderBytes)) {
        return std::nullopt;
    }
    TCursorImage image;
    image.Width = words.At(chunk + 16);
    image.Height = words.At(chunk + 20);
    image.HotX = words.At(chunk + 24);
    image.HotY = words.At(chunk + 28);
    // The hot spot must lie inside the image, and the side limit holds the pixel count to 1024 *
    // 1024 before memory is reserved for it.
    if (image.Width == 0 || image.Height == 0 || image.Width > MaxSide || image.Height > MaxSide ||
        image.HotX >= image.Width || image.HotY >= image.Height) {
        return std::nullopt;
    }
    const std::size_t count = std::size_t{image.Width} * image.Height;
    // The chunk's first word is its header's length, so the pixels are found through it rather
    // than at a fixed 36 bytes.
    const std::size_t pixels = chunk + words.At(chunk);
    if (!words.Has(pixels, count * 4)) {
        return std::nullopt;
    }
    image.Pixels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        image.Pixels.push_back(words.At(pixels + i * 4));
    }
    return image;
}

[[nodiscard]] std::vector<char> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which ParseXcursor then turns down for
    // want of a header.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[nodiscard]] std::vector<fs::path> SearchPath() {
    const char* path = std::getenv("XCURSOR_PATH");
    std::string list =
        path != nullptr && *path != '\0' ? path : "~/.icons:/usr/share/icons:/usr/share/pixmaps";
    std::vector<fs::path> dirs;
    std::istringstream entries(list);
    for (std::string dir; std::getline(entries, dir, ':');) {
        if (dir.starts_with("~/")) {
            const char* home = std::getenv("HOME");
            if (home == nullptr) {
                continue;
            }
            // Dropping just the tilde keeps the slash: with HOME=/home/u, "~/.icons" becomes
            // "/home/u/.icons".
            dir = home + dir.substr(1);
        }
        if (!dir.empty()) {
            dirs.emplace_back(dir);
        }
    }
    return dirs;
}

// The themes named by the first index.theme of theme that has an Inherits line.
[[nodiscard]] std::vector<std::string> Inherited(const std::vector<fs::path>& dirs,
                                                 const std::string& theme) {
    for (const auto& dir : dirs) {
        std::ifstream index(dir / theme / "index.theme");
        for (std::string line; std::getline(index, line);) {
            if (!line.starts_with("Inherits")) {
                continue;
            }
            const auto equals = line.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            std::vector<std::string> parents;
            std::istringstream names(line.substr(equals + 1));
            for (std::string name; std::getline(names, name, ',');) {
                std::erase_if(name, [](char c) { return c == ' ' || c == '\t' || c == ';'; });
                if (!name.empty()) {
                    parents.push_back(name);
                }
            }
            return parents;
        }
    }
    return {};
}

[[nodiscard]] std::optional<TCursorImage> Find(const std::vector<fs::path>& dirs,
                                               const std::string& theme, const std::string& name,
                                               std::uint32_t size, int depth) {
    // The name becomes a single path component: an empty one would search dir/cursors itself, and
    // a slash could lead out of dir. Depth starts at 0, so a chain of themes is followed through
    // nine levels.
    if (depth > MaxInheritDepth || theme.empty() || theme.find('/') != std::string::npos) {
        return std::nullopt;
    }
    for (const auto& dir : dirs) {
        const fs::path file = dir / theme / "cursors" / name;
        std::error_code error;
        if (fs::is_regular_file(file, error)) {
            // The first file found settles it for this theme: if it does not parse, neither the
            // later directories nor this theme's parents are tried.
            return ParseXcursor(ReadFile(file), size);
        }
    }
    for (const auto& parent : Inherited(dirs, theme)) {
        if (auto image = Find(dirs, parent, name, size, depth + 1)) {
            return image;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<TCursorImage> ParseXcursor(const std::vector<char>& file, std::uint32_t size) {
    const TWords words(file);
    if (!words.Has(0, HeaderBytes) || words.At(0) != Magic) {
        return std::nullopt;
    }
    const std::size_t entries = words.At(12);
    // The first image of the nominal size nearest to the one asked for.
    std::optional<std::size_t> best;
    std::uint32_t bestSize = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = words.At(4) + i * TocEntryBytes;
        // Entries lie at rising offsets, so once one runs past the end the rest would too; a count
        // far larger than the file ends here.
        if (!words.Has(entry, TocEntryBytes)) {
            break;
        }
        const std::uint32_t nominal = words.At(entry + 4);
        // The strict comparison keeps the earlier entry on a tie: for size 32, nominal sizes 24
        // and 40 are both 8 away and the one listed first wins.
        if (words.At(entry) == ImageChunk &&
            (!best || Distance(nominal, size) < Distance(bestSize, size))) {
            best = words.At(entry + 8);
            bestSize = nominal;
        }
    }
    return best ? ImageAt(words, *best) : std::nullopt;
}

std::optional<TCursorImage> LoadThemeCursor(const std::string& theme, const std::string& name,
                                            std::uint32_t size) {
    return Find(SearchPath(), theme, name, size, 0);
}

} // namespace forms::cursor
