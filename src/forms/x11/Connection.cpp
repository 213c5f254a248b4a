/*
 * Opens the X connection and settles the screen and root visual before a TConnection exists, so
 * its accessors can dereference them without a check. The constructor connects, then picks the
 * screen, then the visual, and throws at the first step that fails. Later calls test the
 * connection's lasting error state.
 */
#include "forms/x11/Connection.h"

#include "forms/Exception.h"
#include "forms/x11/StderrCapture.h"

#include <cstdlib>
#include <xcb/randr.h>

namespace forms::x11 {

namespace {

[[nodiscard]] std::string CannotOpen() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return "cannot open a display: DISPLAY is not set";
    }
    return std::string("cannot open display \"") + name + "\"";
}

// Steps through the roots while counting number down: for display ":0.1" the number is 1, the
// first screen is passed over and the second is returned at 0.
[[nodiscard]] const xcb_screen_t* ScreenNumber(xcb_connection_t* c, int number) {
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (; it.rem > 0; --number, xcb_screen_next(&it)) {
        if (number == 0) {
            return it.data;
        }
    }
    return nullptr;
}

// A visual is listed under its depth, so both levels are walked to turn the root's visual id into
// its description.
[[nodiscard]] const xcb_visualtype_t* RootVisual(const xcb_screen_t& screen) {
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem > 0; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen.root_visual) {
                return v.data;
            }
        }
    }
    return nullptr;
}

} // namespace

TConnection::TConnection() {
    int screenNumber = 0;
    TStderrCapture refusal;
    // xcb_connect returns an object even on failure, so the result is tested with Broken. If the
    // constructor throws, connection_ still disconnects it.
    connection_.reset(xcb_connect(nullptr, &screenNumber));
    const std::string reason = refusal.Finish();
    if (Broken()) {
        throw EWindowSystemError(reason.empty() ? CannotOpen() : CannotOpen() + ": " + reason);
    }
    // This pointer and visual_ point into setup data owned by the connection and are valid only as
    // long as it is.
    screen_ = ScreenNumber(connection_.get(), screenNumber);
    if (screen_ == nullptr) {
        throw EWindowSystemError(CannotOpen() + ": no such screen");
    }
    visual_ = RootVisual(*screen_);
    if (visual_ == nullptr || (visual_->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
                               visual_->_class != XCB_VISUAL_CLASS_DIRECT_COLOR)) {
        throw EWindowSystemError("the X screen has no true-colour visual");
    }
    // Asked now, the RandR extension's presence comes back with the atoms, in the same round
    // trip, rather than in one of its own before the first frame.
    xcb_prefetch_extension_data(connection_.get(), &xcb_randr_id);
}

void TConnection::FlushOrThrow() const {
    // The result can be ignored because a failed write leaves the connection in an error state,
    // which the next call reads.
    xcb_flush(connection_.get());
    ThrowIfBroken();
}

void TConnection::ThrowIfBroken() const {
    if (Broken()) {
        throw EWindowSystemError("lost the connection to the X server");
    }
}

} // namespace forms::x11
