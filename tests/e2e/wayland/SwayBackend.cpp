/*
 * Runs one program at a time on sway and plays a user's part: pointer presses go through
 * VirtualPointer, keys through wtype, and the screen comes back as screenshots. SwayBackend picks
 * the program and builds a SwayDriver, which takes the empty desktop's picture before the launch.
 * Presses and key chords first pass AwaitReady, which waits once for the program's window and
 * moves the pointer onto it. ready_ remembers that this is done.
 */
#include "SwayBackend.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/DrawnBox.h"
#include "kit/Run.h"
#include "xharness/Wait.h"

#include <algorithm>

namespace wayland_e2e {

namespace {

// Before each wtype: the new virtual keyboard's keymap reaches the program first.
const std::string KeymapPause = "500";

bool OneColour(const xharness::Image& image) {
    // Compares with the first pixel. An empty picture passes, and front() is then not reached.
    return std::all_of(image.Pixels.begin(), image.Pixels.end(),
                       [&](std::uint32_t pixel) { return pixel == image.Pixels.front(); });
}

xharness::Image BeforeStart(Sway& sway, const VirtualPointer* pointer) {
    auto before = EmptyDesktop(sway);
    if (pointer != nullptr) {
        // Taken after the picture but still before the launch, so the program finds the keyboard
        // on the seat when it starts.
        sway.HoldKeyboard(); // a seat with devices has both, as on a desk
    }
    return before;
}

} // namespace

xharness::Image EmptyDesktop(const Sway& sway) {
    xharness::Image image;
    // Each try overwrites image, so the picture returned is the very one that passed the test, not
    // a later one.
    const bool empty = xharness::WaitUntil([&] { return OneColour(image = sway.Grab()); },
                                           kit::StateBound, std::chrono::milliseconds(20));
    kit::Expect(empty, "the desktop before the program never showed one colour only");
    return image;
}

SwayDriver::SwayDriver(Sway& sway, VirtualPointer* pointer, const kit::ProgramCommand& command,
                       int width, int height)
    : SwayDriver(sway, pointer, BeforeStart(sway, pointer), command, width, height) {}

SwayDriver::SwayDriver(Sway& sway, VirtualPointer* pointer, xharness::Image before,
                       const kit::ProgramCommand& command, int width, int height)
    : kit::ProcessDriver(command), sway_(sway), pointer_(pointer), width_(width), height_(height),
      before_(std::move(before)) {}

VirtualPointer& SwayDriver::Pointer() {
    // A driver without a pointer is allowed; it fails only here, when something asks to move or
    // press.
    kit::Expect(pointer_ != nullptr, "this run has no pointer");
    return *pointer_;
}

void SwayDriver::MoveTo(int x, int y, int xExtent, int yExtent) {
    Pointer().Move(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                   static_cast<std::uint32_t>(xExtent), static_cast<std::uint32_t>(yExtent));
    // A position chosen by the caller counts as ready: AwaitReady then neither waits for a window
    // nor moves the pointer back to the middle.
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
                        // An ended program stops the wait too, so that its status and standard
                        // error are reported below instead of a time-out.
                        return !Process().Running() || sway_.HasWindowOf(Process().Pid());
                    },
                    kit::StateBound, std::chrono::milliseconds(20)),
                "the program never mapped a window");
    if (!Process().Running()) {
        throw kit::CheckFailure("the program ended with " + Process().Status()->Describe() +
                                ", standard error: " + Process().StandardError());
    }
    if (pointer_ != nullptr) {
        // The output's own size serves as the extent, so the point is its middle whatever the
        // scale: 900 x 650 gives (450, 325) of 900 x 650.
        MoveTo(width_ / 2, height_ / 2, width_, height_);
    }
    // Needed for a run without a pointer, where MoveTo is not called.
    ready_ = true;
}

void SwayDriver::Press(kit::Button button) {
    AwaitReady();
    // Scroll takes the axis and a signed step: true is horizontal, and negative is up or left.
    // Other buttons go to Click by the kit's name for them.
    switch (button) {
    case kit::Button::WheelUp:
        return Pointer().Scroll(false, -1);
    case kit::Button::WheelDown:
        return Pointer().Scroll(false, 1);
    case kit::Button::WheelLeft:
        return Pointer().Scroll(true, -1);
    case kit::Button::WheelRight:
        return Pointer().Scroll(true, 1);
    default:
        return Pointer().Click(kit::NameOf(button));
    }
}

void SwayDriver::DoubleClick(kit::Button button) {
    // Back to back, milliseconds apart: the program's own double-click rule sees a pair.
    Press(button);
    // AwaitReady returns at once for this second press, so no wait for the window can come between
    // the two.
    Press(button);
}

void SwayDriver::Tap(const std::vector<kit::Key>& chord) {
    AwaitReady();
    std::vector<std::string> args = {"-s", KeymapPause};
    for (const auto& key : chord) {
        args.insert(args.end(), {"-P", key});
    }
    // Released in reverse order, so the key pressed first is held around all the others. A chord
    // of A and B becomes -P A -P B -p B -p A, all in one wtype call, since a second call would be
    // another keyboard.
    std::for_each(chord.rbegin(), chord.rend(), [&](const kit::Key& key) {
        args.insert(args.end(), {"-p", key});
    });
    sway_.Type(args);
}

void SwayDriver::Hold(const kit::Key& key, std::chrono::milliseconds held) {
    AwaitReady();
    // One wtype call presses, sleeps and releases. For 1000 ms the arguments are -s 500 -P key -s
    // 1000 -p key, and both sleeps count against the bound in Sway::Run.
    sway_.Type({"-s", KeymapPause, "-P", key, "-s", std::to_string(held.count()), "-p", key});
}

xharness::Image SwayDriver::Screen() {
    sway_.ExpectRunning();
    return sway_.Grab();
}

void SwayDriver::CloseFromWindowManager() {
    // xdg_toplevel.close, as from the compositor's own close binding.
    (void)sway_.Message({R"([app_id="^veskora$"])", "kill"});
}

void SwayDriver::AwaitErrorBox() {
    kit::AwaitDrawnBox(*this);
}

void SwayDriver::DismissErrorBox() {
    // Sent without AwaitReady, so the box must already be up: AwaitErrorBox comes first.
    sway_.Type({"-s", KeymapPause, "-k", "Return"});
    kit::AwaitDrawnBoxGone(*this, "Enter");
}

SwayBackend::SwayBackend(Sway& sway, VirtualPointer& pointer, Programs programs, int width,
                         int height, std::string name)
    : sway_(sway), pointer_(pointer), programs_(std::move(programs)), width_(width),
      height_(height), name_(std::move(name)) {}

std::unique_ptr<kit::Driver> SwayBackend::Start(kit::Program program) {
    kit::ProgramCommand command;
    command.Program = program == kit::Program::Throwing ? programs_.Throwing : programs_.Veskora;
    // The driver keeps references to sway_ and the pointer, so both must outlive it. The pointer
    // is always given here, so these runs also hold a keyboard.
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
        // Without a path for the throwing build, Start would have nothing to launch for this act.
        return programs_.Throwing.empty() ? "no throwing build given" : "";
    default:
        return "";
    }
}

} // namespace wayland_e2e
