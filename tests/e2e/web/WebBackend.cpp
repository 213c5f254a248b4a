/*
 * Drives a browser by sending one-line JSON commands over a BrowserLink and reading the answers.
 * The backend first has the pages served, then launches the browser, and hands out a WebDriver for
 * each page opened. The drivers share the backend's link and its one screenshot file, so a driver
 * must not outlive its backend. Input goes out as a single command, while waits poll State until a
 * condition holds or a bound runs out.
 */
#include "WebBackend.h"

#include "PngFile.h"
#include "kit/Bounds.h"
#include "kit/Run.h"
#include "xharness/Wait.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace web_e2e {

namespace {

constexpr auto Poll = std::chrono::milliseconds(50);

// The kit's keys by XKB name as the browser's protocol names them (KeyboardEvent.key).
std::string KeyName(const kit::Key& key) {
    static const std::map<std::string, std::string> names = {
        {"Tab", "Tab"},          {"Shift_L", "Shift"},  {"Control_L", "Control"},
        {"Alt_L", "Alt"},        {"Escape", "Escape"},  {"Return", "Enter"},
        {"Right", "ArrowRight"}, {"Left", "ArrowLeft"}, {"space", "Space"},
    };
    // A key without an entry keeps its own name, so "q" is sent as "q".
    const auto it = names.find(key);
    return it == names.end() ? key : it->second;
}

// The kit's names but for the side buttons, which the browser calls back and forward.
std::string ButtonName(kit::Button button) {
    if (button == kit::Button::Side) {
        return "back";
    }
    if (button == kit::Button::Extra) {
        return "forward";
    }
    return kit::NameOf(button);
}

std::string Before() {
    std::ostringstream rgb;
    // Decimal channels separated by commas: 0x112233 gives "17,34,51".
    rgb << ((BeforeColor >> 16U) & 0xFFU) << ',' << ((BeforeColor >> 8U) & 0xFFU) << ','
        << (BeforeColor & 0xFFU);
    return rgb.str();
}

} // namespace

// The server is started first because its answer carries the port that StartPage later builds its
// addresses from. The screenshot path and the browser profile both lie in dir_, which is declared
// before shot_ and so exists when the path is made.
WebBackend::WebBackend(const BrowserSetup& setup)
    : setup_(setup), shot_(dir_ / "screen.png"),
      link_(std::make_unique<BrowserLink>(setup.Node, setup.Script)) {
    port_ =
        std::stoi(link_->Ask(R"({"op":"serve","root":)" + Quoted(setup.Pages) + "}").Text("port"));
    const auto profile = dir_ / "profile";
    std::ostringstream launch;
    // The ratio is written without quotes, as a JSON number, so setup.Ratio must hold the text of
    // a valid number.
    launch << R"({"op":"launch","browser":)" << Quoted(setup.Browser) << R"(,"executable":)"
           << Quoted(setup.Executable) << R"(,"profile":)" << Quoted(profile.string())
           << R"(,"ratio":)" << setup.Ratio << R"(,"css":{"width":)" << setup.Width
           << R"(,"height":)" << setup.Height << "}}";
    // A launch gets up to two minutes here, in place of the link's default bound.
    static_cast<void>(link_->Ask(launch.str(), std::chrono::milliseconds(120000)));
}

std::string WebBackend::Name() const {
    // With the default setup this reads "chromium 1366x768 @1".
    return setup_.Browser + " " + std::to_string(setup_.Width) + "x" +
           std::to_string(setup_.Height) + " @" + setup_.Ratio;
}

std::unique_ptr<WebDriver> WebBackend::StartPage(kit::Program program) {
    const std::string dir = program == kit::Program::Throwing ? "throwing" : "site";
    return std::make_unique<WebDriver>(*this, "http://127.0.0.1:" + std::to_string(port_) + "/" +
                                                  dir + "/");
}

std::unique_ptr<kit::Driver> WebBackend::Start(kit::Program program) {
    return StartPage(program);
}

// The plain page must be up before the screenshot is asked for. The picture goes to the same file
// as WebDriver::Screen uses, so it is decoded at once, before another shot replaces it.
xharness::Image WebBackend::EmptyScreen() {
    static_cast<void>(link_->Ask(R"({"op":"before","before":)" + Quoted(Before()) + "}"));
    static_cast<void>(link_->Ask(R"({"op":"screenshot","path":)" + Quoted(shot_.string()) + "}"));
    return ReadPng(shot_);
}

std::string WebBackend::CannotDo(kit::Act act) const {
    // An empty string means the act can be done here; any other text is the reason it cannot.
    switch (act) {
    case kit::Act::DoubleClick:
        return IsFirefox() ? "Firefox over WebDriver BiDi reports a double click as two plain "
                             "presses; Chromium's suites prove it"
                           : "";
    case kit::Act::HeldKey:
    case kit::Act::ErrorBox:
        return "";
    case kit::Act::Minimize:
        return "a page has no minimized state of its own";
    case kit::Act::WindowManagerClose:
        return "a tab closed by the user takes the page with it: nothing is left to end";
    case kit::Act::EndSession:
        return "a page has no session to end";
    }
    return "";
}

WebDriver::WebDriver(WebBackend& backend, const std::string& url)
    : backend_(backend), link_(backend.Link()) {
    // The colour from before is sent along with the address, so the tab can show it ahead of the
    // program's page.
    Ask(R"({"op":"open","url":)" + Quoted(url) + R"(,"before":)" + Quoted(Before()) + "}");
}

void WebDriver::Ask(const std::string& command) {
    static_cast<void>(link_.Ask(command));
}

// One question fetches the whole snapshot, so its fields belong to the same answer. The text
// "null" stands for no value: it becomes an empty End or Awake and a zero count, which also keeps
// it away from std::stoi. An End of "0" stays non-empty and therefore counts as ended.
PageState WebDriver::State() {
    const Answer answer = link_.Ask(R"({"op":"state"})");
    PageState state;
    state.Closed = answer.Flag("closed");
    state.Running = answer.Flag("running");
    state.FullScreen = answer.Flag("fullscreen");
    state.Box = answer.Flag("box");
    state.BoxText = answer.Text("boxText");
    state.End = answer.Text("end") == "null" ? "" : answer.Text("end");
    state.Body = answer.Text("body");
    state.Awake = answer.Text("awake") == "null" ? "" : answer.Text("awake");
    state.MenusAllowed =
        answer.Text("menusAllowed") == "null" ? 0 : std::stoi(answer.Text("menusAllowed"));
    return state;
}

void WebDriver::AwaitReady() {
    PageState last;
    // A page that has already ended or closed also stops the wait, so a very short run is not
    // reported as one that never started.
    const bool ready = xharness::WaitUntil(
        [&] {
            last = State();
            return last.Running || !last.End.empty() || last.Closed;
        },
        kit::StateBound, Poll);
    if (!ready) {
        throw std::runtime_error("the page never started the program; its errors: " +
                                 StandardError());
    }
}

void WebDriver::Press(kit::Button button) {
    // Checked before anything is sent, so the page is untouched when the check is given up.
    if (backend_.IsFirefox() && (button == kit::Button::Side || button == kit::Button::Extra)) {
        throw kit::NotChecked("Firefox over WebDriver BiDi sends no side buttons; Chromium's "
                              "suites prove them");
    }
    Ask(R"({"op":"press","button":)" + Quoted(ButtonName(button)) + "}");
}

void WebDriver::DoubleClick(kit::Button button) {
    Ask(R"({"op":"press","double":true,"button":)" + Quoted(ButtonName(button)) + "}");
}

void WebDriver::Tap(const std::vector<kit::Key>& chord) {
    // Firefox keeps Esc in full screen for itself: it leaves full screen and the page never
    // sees it (the test goes on, as it must). The key meant for the page is the next one.
    if (backend_.IsFirefox() && !chord.empty() && chord.front() == "Escape" && State().FullScreen) {
        LeaveFullScreen();
    }
    // Appended, not added: GCC 12 in Release warns falsely (restrict) on string additions.
    std::string command = R"({"op":"keys","chord":[)";
    // The chord keeps its order: Shift_L then Tab is sent as ["Shift","Tab"].
    for (std::size_t i = 0; i < chord.size(); ++i) {
        command.append(i == 0 ? "" : ",").append(Quoted(KeyName(chord[i])));
    }
    Ask(command.append("]}"));
}

void WebDriver::Hold(const kit::Key& key, std::chrono::milliseconds held) {
    Ask(R"({"op":"hold","key":)" + Quoted(KeyName(key)) + R"(,"ms":)" +
        std::to_string(held.count()) + "}");
}

xharness::Image WebDriver::Screen() {
    Ask(R"({"op":"screenshot","path":)" + Quoted(backend_.ShotPath().string()) + "}");
    return ReadPng(backend_.ShotPath());
}

bool WebDriver::Running() {
    const PageState state = State();
    // Unlike PageState::Running, this is already true while the page is still loading: only a
    // closed tab or a reported status makes it false.
    return !state.Closed && state.End.empty();
}

// Gives nothing when the bound runs out with the page still up. A status counts even if the tab
// has closed as well, and "0" becomes exit code 0; a tab that closed without one is an error,
// since no code could be given.
std::optional<xharness::ExitStatus> WebDriver::WaitForEnd(std::chrono::milliseconds bound) {
    PageState last;
    const bool ended = xharness::WaitUntil(
        [&] {
            last = State();
            return last.Closed || !last.End.empty();
        },
        bound, Poll);
    if (!ended) {
        return std::nullopt;
    }
    if (last.End.empty()) {
        throw std::runtime_error("the tab closed without saying its status");
    }
    xharness::ExitStatus status;
    status.Exited = true;
    status.Code = std::stoi(last.End);
    return status;
}

std::string WebDriver::StandardError() {
    return link_.Ask(R"({"op":"errors"})").Text("text");
}

void WebDriver::AwaitErrorBox() {
    // Keeps the snapshot that ended the wait, so the text checked below is from the same answer
    // that showed the box.
    PageState last;
    if (!xharness::WaitUntil(
            [&] {
                last = State();
                return last.Box;
            },
            kit::StateBound, Poll)) {
        throw std::runtime_error("no error box came up");
    }
    // Captioned as on every platform, with the handler's message and an OK button.
    if (last.BoxText.find("Veskora") == std::string::npos ||
        last.BoxText.find("boom.") == std::string::npos ||
        last.BoxText.find("OK") == std::string::npos) {
        throw std::runtime_error("the error box reads \"" + last.BoxText + "\"");
    }
}

void WebDriver::DismissErrorBox() {
    Tap({"Return"});
    // The key only asks for the box to close, so the page is polled until it is really gone and
    // the next input cannot land in it.
    if (!xharness::WaitUntil([&] { return !State().Box; }, kit::StateBound, Poll)) {
        throw std::runtime_error("Enter left the error box up");
    }
}

void WebDriver::LeaveFullScreen() {
    Ask(R"({"op":"leave-fullscreen"})");
    // Returns only once the page itself reports the change; Tap relies on this before it sends
    // Escape.
    if (!xharness::WaitUntil([&] { return !State().FullScreen; }, kit::StateBound, Poll)) {
        throw std::runtime_error("the browser's exit left the page in full screen");
    }
}

void WebDriver::Touch(double across) {
    // std::to_string writes six decimals, so 0.75 is sent as 0.750000.
    Ask(R"({"op":"tap","at":)" + std::to_string(across) + "}");
}

void WebDriver::Resize(int width, int height) {
    Ask(R"({"op":"resize","css":{"width":)" + std::to_string(width) + R"(,"height":)" +
        std::to_string(height) + "}}");
}

} // namespace web_e2e
