/*
 * Two plain checks on numbers, with no device call, that decide if an arrow can be shown: some
 * plane must serve the CRTC, and the image must fit the buffer.
 */
#include "forms/console/CursorFit.h"

namespace forms::console {

namespace {

// What drivers took before they could report it, and still the common size.
constexpr int LegacyCursorSide = 64;

} // namespace

bool HasCursorPlane(std::span<const TPlaneState> planes, int crtcIndex) {
    // The mask has 32 bits, and shifting by a negative count or by 32 and more is undefined.
    if (crtcIndex < 0 || crtcIndex >= 32) {
        return false;
    }
    const std::uint32_t bit = 1U << static_cast<unsigned>(crtcIndex);
    for (const TPlaneState& plane : planes) {
        if (plane.Cursor && (plane.PossibleCrtcs & bit) != 0) {
            return true;
        }
    }
    return false;
}

std::optional<TSize> CursorBufferSize(TSize device, TSize image) {
    // Each side falls back by itself: a device reporting 0 x 128 gives 64 x 128.
    const TSize buffer{device.Width > 0 ? device.Width : LegacyCursorSide,
                       device.Height > 0 ? device.Height : LegacyCursorSide};
    if (image.Width <= 0 || image.Height <= 0 || image.Width > buffer.Width ||
        image.Height > buffer.Height) {
        return std::nullopt;
    }
    return buffer;
}

} // namespace forms::console
