// The module's one entry, handing out both ways of showing a box. Nothing may throw across it:
// a failure is a null box or face.
#include "forms/errorbox/BoxFace.h"
#include "forms/errorbox/ErrorBoxModule.h"
#include "forms/x11/errorbox/ErrorBox.h"

#include <cairo.h>

namespace forms::errorbox {

namespace {

void* OpenWindow(const TErrorBoxRequest* request) {
    try {
        return new x11::TErrorBox(*request);
    } catch (...) {
        return nullptr;
    }
}

x11::TErrorBox& BoxOf(void* box) {
    return *static_cast<x11::TErrorBox*>(box);
}

xcb_window_t WindowOf(const void* box) {
    return static_cast<const x11::TErrorBox*>(box)->Window();
}

TErrorBoxAnswer Handle(void* box, const xcb_generic_event_t* event, Word virtualKey) {
    try {
        return BoxOf(box).Handle(*event, virtualKey);
    } catch (...) {
        return TErrorBoxAnswer::Dismiss; // a box that cannot draw itself had better go
    }
}

void CloseWindow(void* box) {
    delete &BoxOf(box);
}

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
    // CAIRO_FORMAT_RGB24 is XRGB8888 in native words, as the buffer is.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                            CAIRO_FORMAT_RGB24, size.Width, size.Height, stride);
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

constexpr TErrorBoxApi Api{ErrorBoxApiVersion, &OpenWindow, &WindowOf,   &Handle,   &CloseWindow,
                           &OpenFace,          &FaceSize,   &FaceButton, &DrawFace, &CloseFace};

} // namespace

} // namespace forms::errorbox

extern "C" __attribute__((visibility("default"))) const forms::errorbox::TErrorBoxApi*
veskora_error_box_api() {
    return &forms::errorbox::Api;
}
