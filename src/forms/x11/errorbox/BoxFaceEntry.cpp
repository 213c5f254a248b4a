// The module's face for buffer-based window systems. Nothing may throw across it.
#include "forms/BoxFaceModule.h"
#include "forms/x11/errorbox/BoxFace.h"

#include <cairo.h>
#include <memory>

namespace forms::x11 {

namespace {

// The caller owns the returned face and must hand it to Close. Any exception during construction
// becomes a null result.
void* Open(const char* text, TSize monitor) {
    try {
        return new TBoxFace(text, RectOfSize(monitor));
    } catch (...) {
        return nullptr;
    }
}

const TBoxFace& Of(const void* face) {
    return *static_cast<const TBoxFace*>(face);
}

TSize Size(const void* face) {
    const TRect& box = Of(face).Layout().Box;
    return {box.Width(), box.Height()};
}

TRect Button(const void* face) {
    return Of(face).Layout().Button;
}

bool Draw(const void* face, std::uint32_t* pixels, TSize size, int stride, int scale,
          bool pressed) {
    // CAIRO_FORMAT_RGB24 is XRGB8888 in native words, as the buffer is.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                            CAIRO_FORMAT_RGB24, size.Width, size.Height, stride);
    cairo_t* cr = cairo_create(surface);
    // The layout is in unscaled units, while size and stride describe the real buffer: at scale 2
    // a 300 by 120 box covers 600 by 240 pixels.
    cairo_scale(cr, scale, scale);
    Of(face).Draw(cr, pressed);
    cairo_surface_flush(surface);
    // Cairo errors stick to the context, so this one check also covers a failed surface or context
    // creation. It must come before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return drawn;
}

void Close(void* face) {
    delete static_cast<TBoxFace*>(face);
}

constexpr TBoxFaceApi Api{BoxFaceApiVersion, &Open, &Size, &Button, &Draw, &Close};

} // namespace

} // namespace forms::x11

// C linkage keeps the symbol name unmangled for lookup by name. The table is static, so the
// pointer stays valid while the module is loaded.
extern "C" __attribute__((visibility("default"))) const forms::TBoxFaceApi* veskora_box_face_api() {
    return &forms::x11::Api;
}
