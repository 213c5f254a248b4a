/*
 * Passes pointer events on to the input and puts an arrow cursor up when the pointer enters a
 * surface. The listener's callbacks turn fixed-point coordinates into doubles; Enter asks the
 * input for the surface's pixel scale and, if it gets one, calls ShowArrow with the event's
 * serial. The cursor theme and surface are kept between entries, and the theme is loaded again
 * when the whole scale changes.
 */
#include "forms/wayland/Pointer.h"

#include "forms/cursor/CursorSettings.h"

#include <cmath>
#include <span>

namespace forms::wayland {

struct TPointer::TListener {
    static TPointer& Of(void* data) { return *static_cast<TPointer*>(data); }

    static void Enter(void* data, wl_pointer* /*pointer*/, std::uint32_t serial,
                      wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        Of(data).Enter(serial, surface, x, y);
    }
    static void Leave(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                      wl_surface* /*surface*/) {
        Of(data).input_.PointerLeft();
    }
    static void Motion(void* data, wl_pointer* /*pointer*/, std::uint32_t /*time*/, wl_fixed_t x,
                       wl_fixed_t y) {
        Of(data).input_.PointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void Button(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                       std::uint32_t /*time*/, std::uint32_t button, std::uint32_t state) {
        Of(data).input_.Button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    }
    // Scrolling is ignored, yet the handlers must exist: libwayland aborts when an event arrives
    // whose listener entry is null.
    static void Axis(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                     std::uint32_t /*axis*/, wl_fixed_t /*value*/) {}
    static void Frame(void* /*data*/, wl_pointer* /*pointer*/) {}
    static void AxisSource(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*source*/) {}
    static void AxisStop(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                         std::uint32_t /*axis*/) {}
    static void AxisDiscrete(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                             std::int32_t /*discrete*/) {}
    static void AxisValue120(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                             std::int32_t /*value*/) {}

    static constexpr wl_pointer_listener Table{
        .enter = Enter,
        .leave = Leave,
        .motion = Motion,
        .button = Button,
        .axis = Axis,
        .frame = Frame,
        .axis_source = AxisSource,
        .axis_stop = AxisStop,
        .axis_discrete = AxisDiscrete,
        .axis_value120 = AxisValue120,
    };
};

// The listener keeps this as its data, so the object must stay at one address while the proxy
// lives.
TPointer::TPointer(wl_pointer* pointer, wl_compositor* compositor, wl_shm* shm, TInput& input)
    : pointer_(pointer), compositor_(compositor), shm_(shm), input_(input) {
    wl_pointer_add_listener(pointer_, &TListener::Table, this);
}

// The input is told first, since no leave event can arrive once the proxy is gone.
TPointer::~TPointer() {
    input_.PointerLeft();
    input_.PointerGone();
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
        wl_pointer_release(pointer_);
    } else {
        wl_pointer_destroy(pointer_);
    }
}

// No scale from the input means no cursor is set for this entry.
void TPointer::Enter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    if (const auto scale =
            input_.PointerEntered(surface, wl_fixed_to_double(x), wl_fixed_to_double(y))) {
        ShowArrow(serial, *scale);
    }
}

void TPointer::ShowArrow(std::uint32_t serial, double pixelScale) {
    // Cursor images come in whole scales; a fractional one takes the next larger.
    const int scale = static_cast<int>(std::ceil(pixelScale));
    // themeScale_ starts at 0, so the first arrow loads the theme. The scale is recorded even when
    // loading fails, so a failed load isn't tried again until the scale changes.
    if (themeScale_ != scale) {
        const auto settings = cursor::CursorSettingsFromEnvironment();
        theme_.reset(wl_cursor_theme_load(settings.Theme ? settings.Theme->c_str() : nullptr,
                                          settings.Size * scale, shm_));
        themeScale_ = scale;
    }
    wl_cursor* cursor = nullptr;
    if (theme_) {
        cursor = wl_cursor_theme_get_cursor(theme_.get(), "left_ptr");
    }
    if (cursor == nullptr || cursor->image_count == 0) {
        return; // the compositor keeps whatever it shows
    }
    // The first image alone is used, so an animated cursor stands still.
    wl_cursor_image* image = std::span(cursor->images, cursor->image_count).front();
    // A theme without the size asked for hands out another; keep it whole on the surface.
    const auto fits = [image](int by) {
        return image->width % static_cast<unsigned>(by) == 0 &&
               image->height % static_cast<unsigned>(by) == 0;
    };
    // The protocol wants buffer sides that are multiples of the buffer scale. At scale 2 a 48 x 48
    // image fits and shows as 24 x 24 logical units; a 25 x 25 one falls back to scale 1 and shows
    // at 25 x 25.
    const int bufferScale = fits(scale) ? scale : 1;
    if (!cursorSurface_) {
        cursorSurface_.reset(wl_compositor_create_surface(compositor_));
    }
    wl_surface* surface = cursorSurface_.get();
    wl_surface_set_buffer_scale(surface, bufferScale);
    // The buffer belongs to the theme and must not be destroyed here.
    wl_surface_attach(surface, wl_cursor_image_get_buffer(image), 0, 0);
    // The largest extent covers the image whatever its size or scale.
    wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(surface);
    // The compositor accepts a cursor only with the serial of the latest enter event, so it is set
    // again on each entry. The hotspot is in surface units: at buffer scale 2, an image hotspot of
    // 8 becomes 4.
    wl_pointer_set_cursor(pointer_, serial, surface,
                          static_cast<std::int32_t>(image->hotspot_x) / bufferScale,
                          static_cast<std::int32_t>(image->hotspot_y) / bufferScale);
}

} // namespace forms::wayland
