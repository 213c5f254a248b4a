// The module's entry for the face alone, drawn by a system into its own buffer. Nothing may
// throw across it: a failure is a null face.
#include "forms/errorbox/BoxFace.h"
#include "forms/errorbox/ErrorBoxModule.h"

#include <cairo.h>

namespace forms::errorbox {

namespace {

void* OpenFace(const char* text, TSize monitor) {
    try {
        return new TBoxFace(text, RectOfSize(monitor));
    } catch (...) {
        return nullptr;
    }
}

const TBoxFace& FaceOf(const void* face) {
    return *static_cast<const TBoxFace*>(face);
}

TSize FaceSize(const void* face) {
    const TRect& box = FaceOf(face).Layout().Box;
    return {box.Width(), box.Height()};
}

TRect FaceButton(const void* face) {
    return FaceOf(face).Layout().Button;
}

bool DrawFace(const void* face, std::uint32_t* pixels, TSize size, int stride, int scale,
              bool pressed) {
    // CAIRO_FORMAT_RGB24 is XRGB8888 in native words, as the buffer is; cairo takes it as bytes.
    auto* bytes = reinterpret_cast<unsigned char*>(pixels); // NOLINT(*-reinterpret-cast)
    cairo_surface_t* surface = cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_RGB24,
                                                                   size.Width, size.Height, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    FaceOf(face).Draw(cr, pressed);
    cairo_surface_flush(surface);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return drawn;
}

void CloseFace(void* face) {
    delete static_cast<TBoxFace*>(face);
}

constexpr TErrorBoxFaceApi Api{
    TErrorBoxFaceApi::CurrentVersion, &OpenFace, &FaceSize, &FaceButton, &DrawFace, &CloseFace};

} // namespace

} // namespace forms::errorbox

extern "C" __attribute__((visibility("default"))) const forms::errorbox::TErrorBoxFaceApi*
veskora_error_box_face_api() {
    return &forms::errorbox::Api;
}
