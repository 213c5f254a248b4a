#include "WineBackend.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "oracle/Patterns.h"
#include "xharness/ClientWindows.h"
#include "xharness/Monitors.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace wine {

namespace {

constexpr std::uint32_t IconicState = 3;
// Marks a request as coming from a pager or task bar, so the window manager treats it as the
// user's own act.
constexpr std::uint32_t SourcePager = 2;

std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

kit::ProgramCommand Logged(kit::ProgramCommand command, const std::string& channels) {
    if (!channels.empty()) {
        command.Env.Set("WINEDEBUG", channels);
    }
    return command;
}

// The window manager's client holding window: the window just below the frame, a child of
// the root.
xcb_window_t ClientOf(const xharness::Connection& x, xcb_window_t window) {
    // Climbs until the parent is the frame, the window whose own parent is the root. With root >
    // frame > client > child, starting at child moves to client and stops there, because the
    // frame's parent is the root. A window directly below the root is returned unchanged.
    for (xcb_window_t parent = x.Parent(window);
         parent != XCB_WINDOW_NONE && parent != x.Root() && x.Parent(parent) != x.Root();
         parent = x.Parent(window)) {
        window = parent;
    }
    return window;
}

// A round trip through the program's own handling of X events: Wine answers _NET_WM_PING on
// the window's thread, after every event that reached the window before it.
bool AnswersPing(const std::string& display, xcb_window_t window) {
    // A connection of its own keeps the event mask and the queue read below apart from those of
    // the harness's connection.
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    // Owned before the error test, because xcb_connect returns an object even when it fails, and
    // that too has to be disconnected.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> own(c, &xcb_disconnect);
    if (xcb_connection_has_error(c) != 0) {
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto atom = [c](const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t ping = atom("_NET_WM_PING");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY; // where the answer goes
    // Selected before the ping is sent, so that a quick answer cannot arrive unseen.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // Sent with the ping and compared in the answer, so that a reply to a ping from the window
    // manager is not taken for ours.
    constexpr std::uint32_t Stamp = 0x5645534BU;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = Stamp;
    message.data.data32[2] = window;
    // xcb_send_event reads 32 bytes from the pointer, exactly the size of a client message.
    std::array<char, sizeof message> bytes{};
    std::memcpy(bytes.data(), &message, sizeof message);
    // An empty event mask delivers the event to the client that created the window, here Wine. The
    // flush then pushes out the buffered requests; without it the wait could run with nothing
    // sent.
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, bytes.data());
    xcb_flush(c);
    return xharness::WaitUntil(
        [&] {
            // Empties the queue on each poll, as the root's mask also brings in unrelated window
            // changes, which are freed and passed over.
            while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> taken(event,
                                                                                       &std::free);
                xcb_client_message_event_t answer{}; // as long as every event
                std::memcpy(&answer, event, sizeof answer);
                // The top bit of the type marks events made by SendEvent, as this answer is, so it
                // is masked off before comparing.
                if ((event->response_type & 0x7FU) == XCB_CLIENT_MESSAGE &&
                    answer.type == protocols && answer.data.data32[0] == ping &&
                    answer.data.data32[1] == Stamp) {
                    return true;
                }
            }
            return false;
        },
        kit::StateBound);
}

bool Iconic(xharness::Connection& x, xcb_window_t window) {
    const auto state = x.GetProperty(window, "WM_STATE");
    return state && !state->Words().empty() && state->Words()[0] == IconicState;
}

} // namespace

// Starts the probe anew for each call and reads a snapshot of the boxes then open. A probe that
// fails throws, so an empty list means that it ran and found none.
std::vector<Box> Boxes(const Wine& wine, const Builds& builds) {
    std::string output;
    const auto status = wine.Run(builds.BoxProbe, {}, kit::ExitBound, &output);
    kit::Expect(status.IsSuccess(),
                "the box probe ended with " + status.Describe() + ": " + output);
    std::vector<Box> boxes;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Box box;
        std::string x;
        std::string y;
        // The line "Veskora", "boom.", 400, 300, parted by tabs, becomes a box whose OK button is
        // centred at 400,300. Lines with fewer than four fields are dropped, which also passes
        // over stray standard error text, since Run appends that to the output. std::stoi stops at
        // the first non-digit, so a trailing carriage return does no harm.
        if (std::getline(fields, box.Caption, '\t') && std::getline(fields, box.Text, '\t') &&
            std::getline(fields, x, '\t') && std::getline(fields, y)) {
            box.OkX = std::stoi(x);
            box.OkY = std::stoi(y);
            boxes.push_back(box);
        }
    }
    return boxes;
}

std::string Describe(const std::vector<Box>& boxes) {
    std::string text = std::to_string(boxes.size()) + " boxes";
    for (const auto& box : boxes) {
        text += " [\"" + box.Caption + "\": \"" + box.Text + "\"]";
    }
    return text;
}

WineDriver::WineDriver(const Wine& wine, const Builds& builds, xharness::Desktop& desktop,
                       const std::filesystem::path& exe, TShow show, const std::string& log)
    : e2e::XDriver(desktop, Logged(wine.Command(exe, {}, show), log),
                   Lower(exe.filename().string())),
      wine_(wine), builds_(builds) {}

bool WineDriver::IsProgramWindow(xcb_window_t window) {
    const auto& x = Desktop().X();
    const auto area = x.Geometry(window);
    // Both sides must exceed 1, which leaves out Wine's 1x1 helpers; a window whose geometry
    // cannot be read is refused too.
    return x.IsViewable(window) && area && area->Width > 1 && area->Height > 1;
}

void WineDriver::AwaitDrawn() {
    // Input sent before the first frame covers the monitor is not reliably taken.
    const auto& x = Desktop().X();
    const auto root = Desktop().RootPixel();
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        const auto pixels = x.GetImage(Monitor()).Pixels;
                        // One pixel still in the root's colour means the window does not cover the
                        // monitor yet, so a partly drawn first frame keeps the wait going.
                        return std::none_of(pixels.begin(), pixels.end(),
                                            [&](std::uint32_t pixel) { return pixel == root; });
                    },
                    kit::StateBound, std::chrono::milliseconds(5)),
                "the window never covered the monitor; standard error: " + StandardError());
}

bool WineDriver::HasFocus() {
    const auto& x = Desktop().X();
    const auto focus = x.InputFocus();
    if (!Desktop().HasWindowManager() && focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return true; // the focus follows the pointer, which is over the window
    }
    // Values up to XCB_INPUT_FOCUS_POINTER_ROOT name no window. The focus may sit in a child, so
    // both sides are compared by their top-level ancestor; comparing the windows themselves would
    // miss it.
    return focus > XCB_INPUT_FOCUS_POINTER_ROOT &&
           xharness::TopLevelAncestor(x, focus) == xharness::TopLevelAncestor(x, Window());
}

void WineDriver::AwaitReady() {
    e2e::XDriver::AwaitReady();
    // Under a window manager Wine confines the pointer to a focused window that fills the
    // screen as it handles the focus; a press that reaches the window before that is done may
    // be lost (a right double click that counted once, or not at all, on a loaded machine).
    // Once the focused window has answered a ping sent after the focus came, it is done.
    if (Desktop().HasWindowManager()) {
        const auto& x = Desktop().X();
        // The focused window: one of an instance that is closing may still be on screen.
        const xcb_window_t focused = ClientOf(x, x.InputFocus());
        kit::Expect(AnswersPing(Desktop().Server().Display(), focused),
                    "the focused window " + std::to_string(focused) +
                        " did not answer _NET_WM_PING");
    }
}

void WineDriver::Minimize() {
    auto& x = Desktop().X();
    x.SendToRoot(Window(), "WM_CHANGE_STATE", {IconicState, 0, 0, 0, 0});
    kit::Expect(xharness::WaitUntil([&] { return !x.IsViewable(Window()); }, kit::StateBound),
                "still viewable after WM_CHANGE_STATE Iconic");
    // Readiness reached before the window was hidden no longer holds; Restore waits for it anew.
    ForgetReady();
}

void WineDriver::Restore() {
    // The entry a task bar restores: the program's client that the window manager holds
    // iconic.
    auto& x = Desktop().X();
    xcb_window_t entry = XCB_WINDOW_NONE;
    const bool iconic = xharness::WaitUntil(
        [&] {
            for (const auto client : xharness::ClientsOfClass(x, Instance())) {
                if (Iconic(x, client)) {
                    entry = client;
                    return true;
                }
            }
            return false;
        },
        kit::StateBound);
    // The list separates clients the window manager never took on from those it manages but does
    // not hold iconic.
    if (!iconic) {
        std::string seen;
        for (const auto client : xharness::ClientsOfClass(x, Instance())) {
            const auto area = x.Geometry(client);
            seen.append(" ").append(std::to_string(client));
            if (area) {
                seen.append(" ").append(area->Describe());
            }
            seen.append(x.IsViewable(client) ? " viewable" : " unmapped");
            seen.append(x.GetProperty(client, "WM_STATE") ? "" : " (not managed)");
        }
        throw kit::CheckFailure("no window of class " + Instance() +
                                " iconified by the window manager (a task-bar entry to "
                                "restore); saw" +
                                seen);
    }
    x.SendToRoot(entry, "_NET_ACTIVE_WINDOW", {SourcePager, 0, 0, 0, 0});
    // The request only asks the window manager to act, so Restore returns once the window is ready
    // for input again.
    AwaitReady();
}

void WineDriver::EndSession() {
    // Wine's own log-off: WM_QUERYENDSESSION and WM_ENDSESSION to every window.
    const auto ended = wine_.RunTool("wineboot", {"--end-session"}, kit::ExitBound);
    // Covers only the tool's own exit status; the program's end is left for the caller to check.
    kit::Expect(ended.IsSuccess(), "wineboot --end-session: " + ended.Describe());
}

void WineDriver::AwaitErrorBox() {
    std::vector<Box> boxes;
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        // Every poll is a whole run of the probe under Wine, hence the longer 50
                        // ms interval.
                        boxes = Boxes(wine_, builds_);
                        return !boxes.empty();
                    },
                    kit::StateBound, std::chrono::milliseconds(50)),
                "no message box after the throwing press");
    kit::Expect(boxes.size() == 1 && boxes[0].Caption == "Veskora" && boxes[0].Text == "boom.",
                R"(expected one box "Veskora": "boom.", saw )" + Describe(boxes));
    // Kept for DismissErrorBox, which needs the centre of the OK button.
    box_ = boxes[0];
}

void WineDriver::AwaitBoxFocused() {
    // A press on the window behind the box has Wine hand the focus back to the box; a click
    // on OK made while that is under way was seen lost on a loaded machine. Once the box holds
    // the focus and has answered a ping sent after it came, the click reaches it.
    if (!Desktop().HasWindowManager()) {
        return;
    }
    const auto& x = Desktop().X();
    xcb_window_t box = XCB_WINDOW_NONE;
    const bool focused = xharness::WaitUntil(
        [&] {
            const auto focus = x.InputFocus();
            if (focus <= XCB_INPUT_FOCUS_POINTER_ROOT ||
                xharness::TopLevelAncestor(x, focus) == xharness::TopLevelAncestor(x, Window())) {
                return false;
            }
            box = ClientOf(x, focus);
            return true;
        },
        kit::StateBound);
    kit::Expect(focused,
                "the box never got the focus; it is on window " + std::to_string(x.InputFocus()));
    kit::Expect(AnswersPing(Desktop().Server().Display(), box),
                "the box's window " + std::to_string(box) + " did not answer _NET_WM_PING");
}

void WineDriver::DismissErrorBox() {
    AwaitBoxFocused();
    Desktop().Pointer().MovePointer(box_.OkX, box_.OkY);
    Desktop().Pointer().Click(1);
    Desktop().SyncWindowManager();
    std::vector<Box> boxes;
    const bool gone = xharness::WaitUntil(
        [&] {
            boxes = Boxes(wine_, builds_);
            return boxes.empty();
        },
        kit::StateBound, std::chrono::milliseconds(50));
    // Described after the wait: the boxes still up at its end.
    kit::Expect(gone, "after OK: " + Describe(boxes));
    ForgetReady(); // the pointer goes back to the middle, the focus back to the window
}

WineBackend::WineBackend(const Wine& wine, const Builds& builds, xharness::Desktop& desktop,
                         std::string name)
    : wine_(wine), builds_(builds), desktop_(desktop), name_(std::move(name)) {}

std::unique_ptr<kit::Driver> WineBackend::Start(kit::Program program) {
    return StartWine(program);
}

std::unique_ptr<WineDriver> WineBackend::StartWine(kit::Program program) {
    // The driver refers to the same Wine, builds and desktop as the backend, so these have to
    // outlive every driver handed out.
    return std::make_unique<WineDriver>(
        wine_, builds_, desktop_,
        program == kit::Program::Throwing ? builds_.Throwing : builds_.Program, TShow::Normal);
}

std::unique_ptr<WineDriver> WineBackend::StartLogged(const std::string& channels) {
    return std::make_unique<WineDriver>(wine_, builds_, desktop_, builds_.Program, TShow::Normal,
                                        channels);
}

std::unique_ptr<WineDriver> WineBackend::StartMinimized() {
    return std::make_unique<WineDriver>(wine_, builds_, desktop_, builds_.Program,
                                        TShow::Minimized);
}

std::unique_ptr<WineDriver> WineBackend::StartBuild(const std::filesystem::path& exe) {
    return std::make_unique<WineDriver>(wine_, builds_, desktop_, exe, TShow::Normal);
}

xharness::Image WineBackend::EmptyScreen() {
    // Grabs whatever the primary monitor shows at this moment, so it is an empty screen only while
    // no program window is up.
    return desktop_.X().GetImage(xharness::PrimaryArea(desktop_.X()));
}

// Gives the reason an act is out of reach here. Minimizing and closing need a window manager to
// receive the messages; the error box needs both the throwing build, to raise it, and the probe,
// to read it.
std::string WineBackend::CannotDo(kit::Act act) const {
    switch (act) {
    case kit::Act::Minimize:
    case kit::Act::WindowManagerClose:
        return desktop_.HasWindowManager() ? "" : "no window manager runs to minimize or close it";
    case kit::Act::ErrorBox:
        return builds_.Throwing.empty() || builds_.BoxProbe.empty()
                   ? "no throwing build or box probe given"
                   : "";
    default:
        return "";
    }
}

} // namespace wine
