#include "forms/x11/X11WindowSystem.h"

#include "forms/Exception.h"
#include "forms/posix/WaitForInput.h"
#include "forms/x11/ArrowCursor.h"
#include "forms/x11/InputMapping.h"
#include "forms/x11/RandrOutputs.h"
#include "forms/x11/WindowProperties.h"
#include "forms/xcb/Coordinates.h"
#include "forms/xcb/GenericEvent.h"
#include "forms/xcb/Reply.h"
#include "forms/xkb/Keys.h"

#include <array>

namespace forms::x11 {

namespace {

// Focus changes serve the keyboard focus.
constexpr std::uint32_t MainEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                                     XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                     XCB_EVENT_MASK_FOCUS_CHANGE;

[[nodiscard]] TRect Offset(const TRect& r, const TRect& by) {
    return {r.Left + by.Left, r.Top + by.Top, r.Right + by.Left, r.Bottom + by.Top};
}

} // namespace

TX11WindowSystem::TX11WindowSystem()
    : saver_(connection_.Get()), atoms_(xcb::TAtoms::Intern(connection_.Get())),
      format_(connection_.Visual().red_mask, connection_.Visual().green_mask,
              connection_.Visual().blue_mask),
      keyboard_(connection_.Get()), startup_(connection_.Get(), connection_.Screen().root),
      focus_(connection_.Get(), connection_.Screen().root, startup_.LaunchTime()),
      target_(connection_.Get(), format_) {}

TX11WindowSystem::~TX11WindowSystem() {
    for (const auto& [window, box] : boxes_) {
        boxLoader_.Get()->CloseWindow(box);
    }
    for (const auto& [window, state] : windows_) {
        xcb_free_gc(connection_.Get(), state.Gc);
        xcb_destroy_window(connection_.Get(), window);
    }
    saver_.Release();
    startup_.Complete(); // a run that showed nothing still ends its launch
    connection_.FlushQuietly();
}

const TRect& TX11WindowSystem::Monitor() {
    if (!monitor_) {
        const auto& screen = connection_.Screen();
        const TRect whole{0, 0, screen.width_in_pixels, screen.height_in_pixels};
        const auto outputs = QueryOutputs(connection_.Get(), screen.root);
        monitor_ = outputs ? ChooseMonitor(*outputs, whole) : whole;
    }
    return *monitor_;
}

TX11WindowSystem::TWindow* TX11WindowSystem::Find(xcb_window_t window) {
    const auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

THandle TX11WindowSystem::CreateWindow(const TWindowParams& params) {
    auto* c = connection_.Get();
    const auto& screen = connection_.Screen();
    const TRect monitor = Monitor();
    // Placed on the chosen monitor from the start: without a window manager that is where it
    // stays, and a window manager fullscreens it on the monitor it was placed on.
    const TRect bounds = params.Maximized ? monitor : Offset(params.Bounds, monitor);
    const xcb_window_t window = xcb_generate_id(c);
    const std::array<std::uint32_t, 3> values{format_.PixelOf(params.Background), 0, MainEvents};
    xcb_create_window(c, screen.root_depth, window, screen.root, xcb::Coordinate(bounds.Left),
                      xcb::Coordinate(bounds.Top), xcb::Extent(bounds.Width()),
                      xcb::Extent(bounds.Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen.root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, values.data());
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    WriteWindowProperties(xcb::TPropertyWriter(c, window), atoms_, params, bounds);
    startup_.Name(window);
    windows_[window] = {gc, monitor, {bounds.Width(), bounds.Height()}, {}};
    connection_.FlushOrThrow();
    return window;
}

void TX11WindowSystem::DestroyWindow(THandle window) {
    const auto* state = Find(window);
    if (state == nullptr) {
        return;
    }
    xcb_free_gc(connection_.Get(), state->Gc);
    xcb_destroy_window(connection_.Get(), window);
    windows_.erase(window);
    saver_.Unmapped(window);
    connection_.FlushQuietly();
}

void TX11WindowSystem::ShowWindow(THandle window) {
    if (Find(window) == nullptr) {
        return;
    }
    xcb_map_window(connection_.Get(), window);
    focus_.Mapping();
    connection_.FlushQuietly();
    // Behind the map in the server's queue, so the first frame does not wait for them.
    keyboard_.Start();
    if (auto* state = Find(window); state != nullptr && !state->HasArrow) {
        SetArrowCursor(connection_.Get(), connection_.Screen(), window);
        state->HasArrow = true;
    }
}

void TX11WindowSystem::HideWindow(THandle window) {
    if (Find(window) == nullptr) {
        return;
    }
    auto* c = connection_.Get();
    xcb_unmap_window(c, window);
    // A window manager learns of a withdrawal only from this synthetic notice (ICCCM 4.1.4).
    xcb_unmap_notify_event_t notice{};
    notice.response_type = XCB_UNMAP_NOTIFY;
    notice.event = connection_.Screen().root;
    notice.window = window;
    xcb_send_event(c, 0, connection_.Screen().root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   xcb::SentBytes(notice).data());
    connection_.FlushQuietly();
}

TSize TX11WindowSystem::ClientSize(THandle window) const {
    const auto it = windows_.find(window);
    return it != windows_.end() ? it->second.Size : TSize{};
}

void TX11WindowSystem::SetBackground(THandle window, TColor rgb) {
    if (Find(window) == nullptr) {
        return;
    }
    const std::uint32_t pixel = format_.PixelOf(rgb);
    xcb_change_window_attributes(connection_.Get(), window, XCB_CW_BACK_PIXEL, &pixel);
}

void TX11WindowSystem::Erase(THandle window, const TRect& area) {
    const auto* state = Find(window);
    if (state == nullptr) {
        return;
    }
    const TRect clipped = Intersect(area, RectOfSize(state->Size));
    if (clipped.IsEmpty()) {
        return;
    }
    // The server fills with the background pixel. The Paint follows from here, not from an
    // Expose: what is drawn on top then reaches the server right behind the fill, with no
    // round trip between, so a grid screen comes as fast as a plain one.
    xcb_clear_area(connection_.Get(), 0, window, xcb::Coordinate(clipped.Left),
                   xcb::Coordinate(clipped.Top), xcb::Extent(clipped.Width()),
                   xcb::Extent(clipped.Height()));
    connection_.FlushQuietly();
    pending_.Push(TEvent::Paint(window, clipped));
}

TRasterTarget& TX11WindowSystem::BeginPaint(THandle window) {
    const auto* state = Find(window);
    target_.Bind(window, state != nullptr ? state->Gc : XCB_NONE,
                 state != nullptr ? state->Size : TSize{});
    return target_;
}

void TX11WindowSystem::EndPaint(THandle /*window*/) {
    connection_.FlushQuietly();
}

void TX11WindowSystem::ReleaseCapture() {
    xcb_ungrab_pointer(connection_.Get(), XCB_CURRENT_TIME);
    connection_.FlushQuietly();
}

std::optional<TEvent> TX11WindowSystem::PollEvent() {
    connection_.FlushOrThrow();
    Pump();
    return pending_.Take();
}

TEvent TX11WindowSystem::WaitEvent() {
    for (;;) {
        // Flush first: a flush may read, and what it reads must not sit unseen while we block.
        connection_.FlushOrThrow();
        Pump();
        if (auto event = pending_.Take()) {
            return *event;
        }
        std::array<pollfd, 2> fds{{{connection_.Fd(), POLLIN, 0}, {signals_.Fd(), POLLIN, 0}}};
        (void)posix::WaitForInput(fds, -1, "the X server");
    }
}

void TX11WindowSystem::Pump() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.Get())) {
        const xcb::TReply<xcb_generic_event_t> owned(event);
        Translate(*event);
    }
    connection_.ThrowIfBroken();
    if (signals_.Take()) {
        pending_.Push(TEvent::Close(NoHandle));
    }
}

void TX11WindowSystem::Translate(const xcb_generic_event_t& event) {
    focus_.Note(event);
    if (keyboard_.Handle(event)) {
        return;
    }
    if (const auto box = boxes_.find(xcb::EventWindow(event)); box != boxes_.end()) {
        TranslateForBox(box->second, event);
        return;
    }
    switch (xcb::ResponseTypeOf(event)) {
    case XCB_EXPOSE:
        OnExpose(xcb::As<xcb_expose_event_t>(event));
        break;
    case XCB_BUTTON_PRESS:
        OnButtonPress(xcb::As<xcb_button_press_event_t>(event));
        break;
    case XCB_KEY_PRESS:
        OnKeyPress(xcb::As<xcb_key_press_event_t>(event));
        break;
    case XCB_CONFIGURE_NOTIFY:
        OnConfigure(xcb::As<xcb_configure_notify_event_t>(event));
        break;
    case XCB_CLIENT_MESSAGE:
        OnClientMessage(xcb::As<xcb_client_message_event_t>(event));
        break;
    case XCB_MAP_NOTIFY:
        OnMapped(xcb::As<xcb_map_notify_event_t>(event));
        break;
    case XCB_UNMAP_NOTIFY:
        OnUnmapped(xcb::As<xcb_unmap_notify_event_t>(event));
        break;
    case XCB_DESTROY_NOTIFY:
        OnDestroyed(xcb::As<xcb_destroy_notify_event_t>(event));
        break;
    default:
        break; // errors of requests made in passing, and notices nobody above needs
    }
}

void TX11WindowSystem::TranslateForBox(void* box, const xcb_generic_event_t& event) {
    const std::uint8_t type = xcb::ResponseTypeOf(event);
    const Word key =
        type == XCB_KEY_PRESS
            ? xkb::VirtualKeyOf(keyboard_.KeysymOf(xcb::As<xcb_key_press_event_t>(event).detail))
            : Word{0};
    // A box destroyed by another client is gone as if dismissed.
    const bool closed =
        type == XCB_DESTROY_NOTIFY ||
        (type == XCB_CLIENT_MESSAGE && IsDeleteRequest(xcb::As<xcb_client_message_event_t>(event)));
    if (closed ||
        boxLoader_.Get()->Handle(box, &event, key) == errorbox::TErrorBoxAnswer::Dismiss) {
        pending_.Push(TEvent::BoxDismissed(xcb::EventWindow(event)));
    }
}

void TX11WindowSystem::OnExpose(const xcb_expose_event_t& event) {
    auto* state = Find(event.window);
    if (state == nullptr) {
        return;
    }
    state->Exposed =
        Union(state->Exposed, {event.x, event.y, event.x + event.width, event.y + event.height});
    if (event.count != 0) {
        return;
    }
    pending_.Push(TEvent::Paint(event.window, state->Exposed));
    state->Exposed = {};
}

void TX11WindowSystem::OnButtonPress(const xcb_button_press_event_t& event) {
    const auto button = MouseButtonOf(event.detail);
    if (!button || Find(event.event) == nullptr) {
        return;
    }
    if (boxes_.empty()) {
        focus_.Pressed(event.event, event.time);
    }
    pending_.Push(TEvent::MouseDown(event.event, *button, ShiftStateOf(event.state),
                                    {event.event_x, event.event_y}));
}

void TX11WindowSystem::OnKeyPress(const xcb_key_press_event_t& event) {
    if (Find(event.event) == nullptr) {
        return;
    }
    pending_.Push(TEvent::KeyDown(event.event, xkb::VirtualKeyOf(keyboard_.KeysymOf(event.detail)),
                                  ShiftStateOf(event.state)));
}

// Only the size is kept, for painting: a new size raises nothing of its own.
void TX11WindowSystem::OnConfigure(const xcb_configure_notify_event_t& event) {
    if (auto* state = Find(event.window)) {
        state->Size = {event.width, event.height};
    }
}

void TX11WindowSystem::OnClientMessage(const xcb_client_message_event_t& event) {
    if (event.type != atoms_.WmProtocols || event.format != 32) {
        return;
    }
    if (event.data.data32[0] == atoms_.NetWmPing) {
        // Answer the window manager's "are you alive" by handing the message back to the root.
        xcb_client_message_event_t pong = event;
        const xcb_window_t root = connection_.Screen().root;
        pong.window = root;
        xcb_send_event(connection_.Get(), 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       xcb::SentBytes(pong).data());
        return;
    }
    if (IsDeleteRequest(event) && Find(event.window) != nullptr) {
        pending_.Push(TEvent::Close(event.window));
    }
}

void TX11WindowSystem::OnMapped(const xcb_map_notify_event_t& event) {
    if (Find(event.window) != nullptr) {
        focus_.Mapped(event.window, boxes_.empty());
        startup_.Complete();
        saver_.Mapped(event.window);
    }
}

// Withdrawn or minimized (a window manager unmaps an iconic window): nobody is looking.
void TX11WindowSystem::OnUnmapped(const xcb_unmap_notify_event_t& event) {
    if (Find(event.window) != nullptr) {
        saver_.Unmapped(event.window);
    }
}

// Only another client destroys a window still listed here: ours leave the list first. Nothing
// can be shown any more, so the program ends as when the server goes.
void TX11WindowSystem::OnDestroyed(const xcb_destroy_notify_event_t& event) {
    const auto* state = Find(event.window);
    if (state == nullptr) {
        return;
    }
    xcb_free_gc(connection_.Get(), state->Gc);
    windows_.erase(event.window);
    throw EWindowSystemError("the window was destroyed by another program");
}

bool TX11WindowSystem::IsDeleteRequest(const xcb_client_message_event_t& message) const {
    return message.type == atoms_.WmProtocols && message.format == 32 &&
           message.data.data32[0] == atoms_.WmDeleteWindow;
}

THandle TX11WindowSystem::OpenErrorBox(THandle owner, const std::string& caption,
                                       const std::string& text) {
    const auto* api = boxLoader_.Get();
    const auto* state = Find(owner);
    if (api == nullptr || connection_.Broken()) {
        return NoHandle;
    }
    const TRect monitor = state != nullptr ? state->Monitor : Monitor();
    const errorbox::TErrorBoxRequest request{
        connection_.Get(),     &connection_.Screen(),
        &connection_.Visual(), state != nullptr ? owner : xcb_window_t{XCB_NONE},
        monitor.Left,          monitor.Top,
        monitor.Width(),       monitor.Height(),
        caption.c_str(),       text.c_str()};
    void* box = api->OpenWindow(&request);
    if (box == nullptr) {
        return NoHandle;
    }
    const xcb_window_t window = api->Window(box);
    boxes_[window] = box;
    startup_.Complete(); // a box at start is what the launch shows
    connection_.FlushQuietly();
    // The box answers Enter, Esc and Space, also when no window was shown before it.
    try {
        keyboard_.Start();
    } catch (const EWindowSystemError&) {
        // Without a keymap the box still goes with a click on OK.
    }
    return window;
}

void TX11WindowSystem::CloseErrorBox(THandle box) {
    const auto it = boxes_.find(box);
    if (it == boxes_.end()) {
        return;
    }
    boxLoader_.Get()->CloseWindow(it->second);
    boxes_.erase(it);
    if (boxes_.empty()) {
        focus_.BoxClosed();
    }
    connection_.FlushQuietly();
}

} // namespace forms::x11
