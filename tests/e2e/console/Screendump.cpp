/*
 * Reads QEMU's screen dumps through the shared image reader and names their pixel format.
 */
#include "Screendump.h"

#include "xharness/ImageFile.h"

namespace console_e2e {

xharness::PixelFormat ScreendumpFormat() {
    return xharness::Rgb888Format();
}

xharness::Image ReadScreendump(const std::filesystem::path& path) {
    return xharness::ReadImageFile(path);
}

} // namespace console_e2e
