/*
 * Puts the theme's arrow on the CRTC's hardware cursor plane, apart from the frame's own pixels.
 * The constructor does the preparation: it looks for a plane, loads the image, picks a buffer size
 * and copies the pixels in. If one of those checks fails it returns early with buffer_ empty, and
 * showing, moving and destruction then do nothing. Show attaches the buffer and places it, while
 * MoveTo only changes the position. The display's descriptor is borrowed and is used again in the
 * destructor, so it must stay open until then.
 */
#include "forms/console/HardwareCursor.h"

#include "forms/console/CursorFit.h"
#include "forms/console/Display.h"
#include "forms/cursor/CursorTheme.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <xf86drm.h>
#include <xf86drmMode.h>

namespace forms::console {

namespace {

struct TFreePlane {
    void operator()(drmModePlane* p) const { drmModeFreePlane(p); }
};

// The property ids and their values are parallel arrays, so the index where the name "type" is
// found also picks the value. A plane whose properties cannot be read counts as not a cursor.
[[nodiscard]] bool IsCursorPlane(int fd, std::uint32_t plane) {
    drmModeObjectProperties* props = drmModeObjectGetProperties(fd, plane, DRM_MODE_OBJECT_PLANE);
    bool cursor = false;
    for (std::uint32_t i = 0; props != nullptr && i < props->count_props; ++i) {
        drmModePropertyRes* prop = drmModeGetProperty(fd, props->props[i]); // NOLINT
        if (prop != nullptr && std::strcmp(prop->name, "type") == 0) {
            cursor = props->prop_values[i] == DRM_PLANE_TYPE_CURSOR; // NOLINT
        }
        drmModeFreeProperty(prop);
    }
    drmModeFreeObjectProperties(props);
    return cursor;
}

[[nodiscard]] std::vector<TPlaneState> Planes(int fd) {
    std::vector<TPlaneState> planes;
    // Without this capability the kernel lists overlay planes only, and a cursor plane would never
    // be found.
    if (drmSetClientCap(fd, DRM_CLIENT_CAP_UNIVERSAL_PLANES, 1) != 0) {
        return planes;
    }
    drmModePlaneRes* resources = drmModeGetPlaneResources(fd);
    for (std::uint32_t i = 0; resources != nullptr && i < resources->count_planes; ++i) {
        const std::uint32_t id = resources->planes[i]; // NOLINT(*-pointer-arithmetic)
        const std::unique_ptr<drmModePlane, TFreePlane> plane(drmModeGetPlane(fd, id));
        if (plane) {
            planes.push_back({IsCursorPlane(fd, id), plane->possible_crtcs});
        }
    }
    drmModeFreePlaneResources(resources);
    // The capability belongs to the open descriptor, which the display shares, so it is on for
    // this query only.
    drmSetClientCap(fd, DRM_CLIENT_CAP_UNIVERSAL_PLANES, 0);
    return planes;
}

[[nodiscard]] TSize DeviceCursorSize(int fd) {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    // A failed query leaves its zero in place, so an unreported size reaches CursorBufferSize as
    // 0.
    drmGetCap(fd, DRM_CAP_CURSOR_WIDTH, &width);
    drmGetCap(fd, DRM_CAP_CURSOR_HEIGHT, &height);
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

THardwareCursor::THardwareCursor(const TDisplay& display, const std::string& theme,
                                 std::uint32_t size)
    : fd_(display.Fd()), crtc_(display.Crtc()) {
    if (!HasCursorPlane(Planes(fd_), display.CrtcIndex())) {
        return;
    }
    // No theme named: the system's default one, as the Xcursor library takes it.
    const auto image = cursor::LoadThemeCursor(theme.empty() ? "default" : theme, "left_ptr", size);
    if (!image) {
        return;
    }
    const TSize imageSize{static_cast<int>(image->Width), static_cast<int>(image->Height)};
    const auto bufferSize = CursorBufferSize(DeviceCursorSize(fd_), imageSize);
    if (!bufferSize) {
        return;
    }
    try {
        // Depth 0 because the cursor calls take the buffer's handle and need no framebuffer.
        buffer_ = std::make_unique<TDumbBuffer>(fd_, *bufferSize, 0);
    } catch (const std::exception&) {
        return; // the pointer is a nicety: the screens go on without it
    }
    // Xcursor's premultiplied ARGB is the cursor plane's ARGB8888; the rest stays clear.
    const int words = buffer_->Stride() / 4;
    std::fill_n(buffer_->Pixels(), static_cast<std::ptrdiff_t>(words) * bufferSize->Height, 0U);
    // Rows are copied one by one because the two widths differ: with a stride of 256 bytes (64
    // words) and an image 24 wide, row 2 goes from pixel 48 to word 128.
    for (int y = 0; y < imageSize.Height; ++y) {
        std::copy_n(image->Pixels.begin() + static_cast<std::ptrdiff_t>(y) * imageSize.Width,
                    imageSize.Width,
                    buffer_->Pixels() + static_cast<std::ptrdiff_t>(y) * words); // NOLINT
    }
    hot_ = {static_cast<int>(image->HotX), static_cast<int>(image->HotY)};
}

THardwareCursor::~THardwareCursor() {
    // Handle 0 takes the arrow off the plane. This runs before buffer_ is destroyed, so the plane
    // is not left showing a released buffer.
    if (buffer_) {
        drmModeSetCursor(fd_, crtc_, 0, 0, 0);
    }
}

void THardwareCursor::Show(TPoint at) {
    if (!buffer_) {
        return;
    }
    const auto width = static_cast<std::uint32_t>(buffer_->Size().Width);
    const auto height = static_cast<std::uint32_t>(buffer_->Size().Height);
    // The hot spot lets a virtual machine's host draw the arrow where the pointer really is.
    if (drmModeSetCursor2(fd_, crtc_, buffer_->Handle(), width, height, hot_.X, hot_.Y) != 0) {
        // Where the call with a hot spot is refused, the plain one still shows the arrow.
        drmModeSetCursor(fd_, crtc_, buffer_->Handle(), width, height);
    }
    MoveTo(at);
}

void THardwareCursor::MoveTo(TPoint at) {
    if (buffer_) {
        // The plane is placed by its top left corner: with the hot spot at (4, 3), a pointer at
        // (0, 0) puts it at (-4, -3), partly off the screen.
        drmModeMoveCursor(fd_, crtc_, at.X - hot_.X, at.Y - hot_.Y);
    }
}

} // namespace forms::console
