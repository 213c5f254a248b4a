/*
 * Shows a modal error box as an X window on the caller's connection and turns the events for that
 * window into an answer to continue or dismiss. Construction lays out the face first, since the
 * window takes its size and place from that layout, then creates the window, writes its
 * properties, attaches a cairo surface and maps it. After that the caller feeds events to Handle;
 * clicks and keys go through input_, whose verdict Act turns into a redraw and an answer. Drawing
 * reads the button's state from input_, so input must be updated before Draw runs.
 */
#include "forms/errorbox/x11/ErrorBox.h"

#include "forms/xcb/Coordinates.h"
#include "forms/xcb/GenericEvent.h"
#include "forms/xcb/PixelFormat.h"
#include "forms/xcb/PropertyWriter.h"
#include "forms/xcb/Reply.h"
#include "forms/xcb/WmHints.h"

#include <algorithm>
#include <array>
#include <cairo-xcb.h>
#include <string_view>
#include <unistd.h>

namespace forms::x11 {

namespace {

// NOLINTNEXTLINE(bugprone-incorrect-roundings): a positive constant, rounded at compile time
constexpr auto Grey = static_cast<std::uint8_t>(errorbox::BoxFaceGrey * 255 + 0.5);

struct TDestroyCairo {
    void operator()(cairo_t* p) const { cairo_destroy(p); }
};
using TCairoPtr = std::unique_ptr<cairo_t, TDestroyCairo>;

// Copies a property as it stands, with its own type and format, and leaves the target alone when
// there is no source window, the request fails or the property is unset. It waits for the server's
// reply. The length asked for counts 32-bit units, so up to 1024 bytes are copied.
void CopyProperty(xcb_connection_t* c, xcb_window_t from, xcb_window_t to, xcb_atom_t property) {
    if (from == XCB_NONE) {
        return;
    }
    const xcb::TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, from, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!reply || reply->type == XCB_NONE) {
        return;
    }
    // The server wants a count of elements, not bytes: 12 bytes make 12 elements at format 8 but 3
    // at format 32. The format cannot be zero here, as a property that has a type has a format of
    // 8, 16 or 32.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, to, property, reply->type, reply->format,
                        static_cast<std::uint32_t>(xcb_get_property_value_length(reply.get())) *
                            8U / reply->format,
                        xcb_get_property_value(reply.get()));
}

} // namespace

// The rectangle is given by its edges, so a monitor 1280 by 1024 at (1920, 0) becomes 1920, 0,
// 3200, 1024. The face is laid out before CreateWindow runs, so a text that cannot be laid out
// throws with no window made.
TErrorBox::TErrorBox(const TErrorBoxRequest& request)
    : connection_(request.Connection), atoms_(xcb::TAtoms::Intern(request.Connection)),
      face_(request.Text,
            {request.MonitorLeft, request.MonitorTop, request.MonitorLeft + request.MonitorWidth,
             request.MonitorTop + request.MonitorHeight}) {
    CreateWindow(request);
}

TErrorBox::~TErrorBox() {
    // The surface draws into the window and so must go first; left to the member destructors, it
    // would outlive it. The flush sends the destroy request at once, and the connection stays open
    // because it belongs to the caller.
    surface_.reset();
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
}

void TErrorBox::CreateWindow(const TErrorBoxRequest& request) {
    const auto& screen = *request.Screen;
    const xcb::TPixelFormat format(request.Visual->red_mask, request.Visual->green_mask,
                                   request.Visual->blue_mask);
    window_ = xcb_generate_id(connection_);
    // The values must stand in the order of their mask bits, background pixel before event mask.
    // With the face's grey as background, the server fills exposed areas in the right colour
    // before Draw gets to them.
    const std::array<std::uint32_t, 2> values{
        format.PixelOf(RGB(Grey, Grey, Grey)),
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    const TRect& box = layout_.Box;
    // The window takes the screen's root visual, while the pixel format and the cairo surface go
    // by request.Visual, so the caller must pass the description of that same visual.
    xcb_create_window(connection_, screen.root_depth, window_, screen.root,
                      xcb::Coordinate(box.Left), xcb::Coordinate(box.Top), xcb::Extent(box.Width()),
                      xcb::Extent(box.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen.root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values.data());
    // Written before the map, because a window manager reads type, owner and hints when it first
    // handles the window.
    WriteProperties(request);
    // cairo takes the visual by a pointer to non-const, and only reads it.
    surface_.reset(cairo_xcb_surface_create(connection_, window_,
                                            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
                                            const_cast<xcb_visualtype_t*>(request.Visual),
                                            box.Width(), box.Height()));
    xcb_map_window(connection_, window_);
    // With no window manager the map has made the box viewable, and the focus must reach it
    // in the same flush, before a key pressed as it shows can go to the window behind it.
    // Under a window manager this fails harmlessly (not viewable yet) and the manager or the
    // MapNotify below hands it the focus.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

void TErrorBox::WriteProperties(const TErrorBoxRequest& request) const {
    const xcb::TPropertyWriter writer(connection_, window_);
    const std::string_view caption = request.Caption;
    // The caption is set twice: WM_NAME serves older window managers, and the UTF-8 property is
    // the one newer ones prefer.
    writer.Bytes(XCB_ATOM_WM_NAME, atoms_.Utf8String, caption);
    writer.Bytes(atoms_.NetWmName, atoms_.Utf8String, caption);
    // Taking the owner's class lets the desktop group the box with the program's window. The
    // client machine belongs with the process id below, which means something on that host alone.
    CopyProperty(connection_, request.Owner, window_, XCB_ATOM_WM_CLASS);
    CopyProperty(connection_, request.Owner, window_, XCB_ATOM_WM_CLIENT_MACHINE);
    const std::array<std::uint32_t, 1> pid{static_cast<std::uint32_t>(getpid())};
    writer.Words(atoms_.NetWmPid, XCB_ATOM_CARDINAL, pid);
    const std::array<std::uint32_t, 1> protocols{atoms_.WmDeleteWindow};
    writer.Words(atoms_.WmProtocols, XCB_ATOM_ATOM, protocols);
    if (request.Owner != XCB_NONE) {
        const std::array<std::uint32_t, 1> owner{request.Owner};
        writer.Words(XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, owner);
    }
    const std::array<std::uint32_t, 1> type{atoms_.NetWmWindowTypeDialog};
    writer.Words(atoms_.NetWmWindowType, XCB_ATOM_ATOM, type);
    const std::array<std::uint32_t, 1> state{atoms_.NetWmStateModal};
    writer.Words(atoms_.NetWmState, XCB_ATOM_ATOM, state);
    writer.Words(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                 xcb::NormalHints(layout_.Box, true));
    writer.Words(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, xcb::FocusHints());
    writer.Words(atoms_.MotifWmHints, atoms_.MotifWmHints, xcb::DialogDecorations());
}

TErrorBoxAnswer TErrorBox::Handle(const xcb_generic_event_t& event, Word virtualKey) {
    switch (xcb::ResponseTypeOf(event)) {
    case XCB_EXPOSE:
        // The count tells how many expose events are still to follow; since Draw repaints the
        // whole face, waiting for the last one saves repeated drawing.
        if (xcb::As<xcb_expose_event_t>(event).count == 0) {
            Draw();
        }
        break;
    case XCB_MAP_NOTIFY:
        // Keys must reach the box even with no window manager to hand it the focus.
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        break;
    case XCB_KEY_PRESS:
        return Act(input_.Key(virtualKey));
    case XCB_BUTTON_PRESS:
        return OnButton(xcb::As<xcb_button_press_event_t>(event), true);
    case XCB_BUTTON_RELEASE:
        // A release has the same layout as a press in xcb, so one handler takes both.
        return OnButton(xcb::As<xcb_button_press_event_t>(event), false);
    default:
        break;
    }
    return TErrorBoxAnswer::Continue;
}

TErrorBoxAnswer TErrorBox::OnButton(const xcb_button_press_event_t& event, bool down) {
    // Event coordinates are relative to the window, as is the button's rectangle, so they need no
    // conversion. Buttons other than the first, the wheel's among them, leave a held press as it
    // is.
    return Act(
        input_.Button(event.detail == XCB_BUTTON_INDEX_1, down, {event.event_x, event.event_y}));
}

TErrorBoxAnswer TErrorBox::Act(errorbox::TBoxAction action) const {
    // Drawing comes before the answer, so a release over OK shows the button up again and then
    // dismisses. A release elsewhere after a press on OK redraws too, but the box stays.
    if (action.Redraw) {
        Draw();
    }
    return action.Dismiss ? TErrorBoxAnswer::Dismiss : TErrorBoxAnswer::Continue;
}

void TErrorBox::Draw() const {
    const TCairoPtr cr(cairo_create(surface_.get()));
    face_.Draw(cr.get(), input_.Pressed());
    // The order matters: cairo first hands its pending drawing to the connection, then xcb sends
    // what is queued there.
    cairo_surface_flush(surface_.get());
    xcb_flush(connection_);
}

} // namespace forms::x11
