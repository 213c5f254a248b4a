#pragma once

#include "xharness/Image.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace xharness {

// The tests' one reader of screenshots and screen dumps, whoever wrote them (grim, QEMU,
// weston-screenshooter, KWin): every image comes back as an Image in Rgb888Format().

// The order of the channels in rows of raw bytes.
enum class ByteOrder { RgbBytes, RgbaBytes, BgraBytes };
// width x height pixels from rows of bytes, stride bytes apart; alpha is dropped unblended
// (a screen has no transparency, whatever the file says).
[[nodiscard]] Image FromBytes(const unsigned char* bytes, int width, int height, std::size_t stride,
                              ByteOrder order);

// A binary PPM (P6, maximum 255); throws std::runtime_error when the bytes are not one.
[[nodiscard]] Image FromPpm(std::string_view bytes);
// A binary PPM or, by its name's ending ".png", a PNG file; throws std::runtime_error naming
// the file when it cannot be read as one.
[[nodiscard]] Image ReadImageFile(const std::filesystem::path& path);

} // namespace xharness
