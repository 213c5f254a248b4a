/*
 * Writes an image to disk through libpng, converting one row at a time to 8-bit RGB, so only a
 * single converted row is held in memory. A file that cannot be opened and a libpng error both end
 * in a runtime_error naming the path.
 */
#include "xharness/Png.h"

#include <cstdio>
#include <memory>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace xharness {

void WritePng(const std::filesystem::path& path, const Image& image) {
    // Opening with "wb" empties an existing file at once, so a later failure does not leave the
    // old picture.
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports its errors by longjmp to here.
    if (png == nullptr || info == nullptr ||
        setjmp(png_jmpbuf(png)) != 0) { // NOLINT(cert-err52-cpp)
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed on " + path.string());
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()),
                 static_cast<png_uint_32>(image.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The header has to be written before the first row.
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(image.Width()) * 3);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb rgb = image.Format.ToRgb(image.At(x, y));
            // Three bytes per pixel: x = 2 fills bytes 6 to 8.
            const auto at = static_cast<std::size_t>(x) * 3;
            row[at] = rgb.R;
            row[at + 1] = rgb.G;
            row[at + 2] = rgb.B;
        }
        // Without interlacing each row is passed once, top to bottom.
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

} // namespace xharness
