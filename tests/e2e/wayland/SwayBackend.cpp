#include "SwayBackend.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <csignal>

namespace wayland_e2e {

namespace {

// The box's face, as the box draws it.
constexpr std::uint32_t BoxFace = 0xF0F0F0U;
// The first box loads the text library and its fonts, which a sanitizer build takes its time
// over.
constexpr auto BoxBound = std::chrono::milliseconds(60000);
// Before each wtype: the new virtual keyboard's keymap reaches the program first.
const std::string KeymapPause = "500";

bool OneColour(const xharness::Image& image) {
    return std::all_of(image.Pixels.begin(), image.Pixels.end(),
                       [&](std::uint32_t pixel) { return pixel == image.Pixels.front(); });
}

} // namespace

xharness::Image EmptyDesktop(const Sway& sway) {
    xharness::Image image;
    const bool empty = xharness::WaitUntil([&] { return OneColour(image = sway.Grab()); },
                                           kit::StateBound, std::chrono::milliseconds(20));
    kit::Expect(empty, "the desktop before the program never showed one colour only");
    return image;
}

SwayDriver::SwayDriver(Sway& sway, VirtualPointer* pointer, const kit::ProgramCommand& command,
                       int width, int height)
    : sway_(sway), pointer_(pointer), width_(width), height_(height), before_(EmptyDesktop(sway)) {
    if (pointer != nullptr) {
        sway.HoldKeyboard(); // a seat with devices has both, as on a desk
    }
    started_ = std::chrono::steady_clock::now();
    startedWallClock_ = std::chrono::system_clock::now();
    process_ = kit::StartProgram(command);
}

VirtualPointer& SwayDriver::Pointer() {
    kit::Expect(pointer_ != nullptr, "this run has no pointer");
    return *pointer_;
}

std::uint32_t SwayDriver::Centre() {
    // The whole screen: grim's areas are in logical pixels, the middle is the middle at any
    // scale.
    const auto image = Screen();
    return image.At(image.Width() / 2, image.Height() / 2);
}

void SwayDriver::MoveTo(int x, int y, int xExtent, int yExtent) {
    Pointer().Move(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                   static_cast<std::uint32_t>(xExtent), static_cast<std::uint32_t>(yExtent));
    ready_ = true;
}

void SwayDriver::AwaitReady() {
    if (ready_) {
        return;
    }
    // The screen cannot tell whose window it shows (the last run's may still be up and of one
    // colour too); sway's tree names this run's own process once its window is mapped, which
    // sway focuses at once. The pointer's motion then gives it the pointer's focus.
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        sway_.ExpectRunning();
                        return !process_->Running() || sway_.HasWindowOf(process_->Pid());
                    },
                    kit::StateBound, std::chrono::milliseconds(20)),
                "the program never mapped a window");
    if (!process_->Running()) {
        throw kit::CheckFailure("the program ended with " + process_->Status()->Describe() +
                                ", standard error: " + process_->StandardError());
    }
    if (pointer_ != nullptr) {
        MoveTo(width_ / 2, height_ / 2, width_, height_);
    }
    ready_ = true;
}

void SwayDriver::Press(kit::Button button) {
    AwaitReady();
    switch (button) {
    case kit::Button::Left:
        return Pointer().Click("left");
    case kit::Button::Right:
        return Pointer().Click("right");
    case kit::Button::Middle:
        return Pointer().Click("middle");
    case kit::Button::Side:
        return Pointer().Click("side");
    case kit::Button::Extra:
        return Pointer().Click("extra");
    case kit::Button::WheelUp:
        return Pointer().Scroll(false, -1);
    case kit::Button::WheelDown:
        return Pointer().Scroll(false, 1);
    case kit::Button::WheelLeft:
        return Pointer().Scroll(true, -1);
    case kit::Button::WheelRight:
        return Pointer().Scroll(true, 1);
    }
}

void SwayDriver::DoubleClick(kit::Button button) {
    // Back to back, milliseconds apart: the program's own double-click rule sees a pair.
    Press(button);
    Press(button);
}

void SwayDriver::Tap(const std::vector<kit::Key>& chord) {
    AwaitReady();
    std::vector<std::string> args = {"-s", KeymapPause};
    for (const auto& key : chord) {
        args.insert(args.end(), {"-P", key});
    }
    std::for_each(chord.rbegin(), chord.rend(), [&](const kit::Key& key) {
        args.insert(args.end(), {"-p", key});
    });
    sway_.Type(args);
}

void SwayDriver::Hold(const kit::Key& key, std::chrono::milliseconds held) {
    AwaitReady();
    sway_.Type({"-s", KeymapPause, "-P", key, "-s", std::to_string(held.count()), "-p", key});
}

xharness::Image SwayDriver::Screen() {
    sway_.ExpectRunning();
    return sway_.Grab();
}

bool SwayDriver::Running() {
    return process_->Running();
}

std::optional<xharness::ExitStatus> SwayDriver::WaitForEnd(std::chrono::milliseconds bound) {
    return process_->WaitExit(bound);
}

std::string SwayDriver::StandardError() {
    return process_->StandardError();
}

void SwayDriver::CloseFromWindowManager() {
    // xdg_toplevel.close, as from the compositor's own close binding.
    (void)sway_.Message({R"([app_id="^veskora$"])", "kill"});
}

void SwayDriver::EndSession() {
    // What a session manager sends its clients at log-out.
    process_->Signal(SIGTERM);
}

void SwayDriver::AwaitErrorBox() {
    std::uint32_t seen = 0;
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        seen = Centre();
                        return seen == BoxFace;
                    },
                    BoxBound, std::chrono::milliseconds(20)),
                "no error box in the middle of the screen; it shows " + Hex(seen));
}

void SwayDriver::DismissErrorBox() {
    sway_.Type({"-s", KeymapPause, "-k", "Return"});
    kit::Expect(xharness::WaitUntil([&] { return Centre() != BoxFace; }, kit::StateBound,
                                    std::chrono::milliseconds(20)),
                "the box is still up " + std::to_string(kit::StateBound.count() / 1000) +
                    " s after Enter");
}

SwayBackend::SwayBackend(Sway& sway, VirtualPointer& pointer, Programs programs, int width,
                         int height, std::string name)
    : sway_(sway), pointer_(pointer), programs_(std::move(programs)), width_(width),
      height_(height), name_(std::move(name)) {}

std::unique_ptr<kit::Driver> SwayBackend::Start(kit::Program program) {
    kit::ProgramCommand command;
    command.Program = program == kit::Program::Throwing ? programs_.Throwing : programs_.Veskora;
    return std::make_unique<SwayDriver>(sway_, &pointer_, command, width_, height_);
}

xharness::Image SwayBackend::EmptyScreen() {
    return EmptyDesktop(sway_);
}

std::string SwayBackend::CannotDo(kit::Act act) const {
    switch (act) {
    case kit::Act::Minimize:
        return "sway has no minimized state for a window to go to and come back from";
    case kit::Act::ErrorBox:
        return programs_.Throwing.empty() ? "no throwing build given" : "";
    default:
        return "";
    }
}

} // namespace wayland_e2e
