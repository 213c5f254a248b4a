// The module's entry for X: the box as a window of its own. Nothing may throw across it: a
// failure is a null box, or a box that goes.
#include "forms/errorbox/x11/ErrorBox.h"
#include "forms/errorbox/x11/WindowApi.h"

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

constexpr TErrorBoxWindowApi Api{TErrorBoxWindowApi::CurrentVersion, &OpenWindow, &WindowOf,
                                 &Handle, &CloseWindow};

} // namespace

} // namespace forms::errorbox

extern "C" __attribute__((visibility("default"))) const forms::errorbox::TErrorBoxWindowApi*
veskora_error_box_x11_api() {
    return &forms::errorbox::Api;
}
