// The module's one exported symbol. Nothing may throw across it: a failure is a null box.
#include "forms/x11/ErrorBoxModule.h"
#include "forms/x11/errorbox/ErrorBox.h"

namespace forms::x11 {

namespace {

void* Open(const TErrorBoxRequest* request) {
    try {
        return new TErrorBox(*request);
    } catch (...) {
        return nullptr;
    }
}

xcb_window_t WindowOf(const void* box) {
    return static_cast<const TErrorBox*>(box)->Window();
}

TErrorBoxAnswer Handle(void* box, const xcb_generic_event_t* event, std::uint32_t keysym) {
    try {
        return static_cast<TErrorBox*>(box)->Handle(*event, keysym);
    } catch (...) {
        return TErrorBoxAnswer::Dismiss; // a box that cannot draw itself had better go
    }
}

void Close(void* box) {
    delete static_cast<TErrorBox*>(box);
}

constexpr TErrorBoxApi Api{ErrorBoxApiVersion, &Open, &WindowOf, &Handle, &Close};

} // namespace

} // namespace forms::x11

extern "C" __attribute__((visibility("default"))) const forms::x11::TErrorBoxApi*
veskora_error_box_api() {
    return &forms::x11::Api;
}
