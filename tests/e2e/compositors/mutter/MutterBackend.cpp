/*
 * Drives a program on mutter with keys alone and judges it by its own protocol log, as no pixel
 * can be read there. StartMutter switches the log on, the driver reads it from the child's
 * standard error, and the Monitor check decides whether a frame answers the configure. Tap and
 * Hold go through AwaitReady first, while the mouse and screen calls throw kit::NotChecked with
 * one common reason. Drivers borrow the key session and the monitor from the backend, which must
 * outlive them.
 */
#include "MutterBackend.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/KeyNames.h"
#include "xharness/Wait.h"

#include <algorithm>

namespace mutter_e2e {

namespace {

constexpr const char* NoScreen =
    "mutter has no screenshot route without gnome-shell (org.gnome.Shell.Screenshot is "
    "gnome-shell's, mutter's ScreenCast needs PipeWire): no pixel is read back here";
constexpr int TabTries = 5;
// How long a Tab may take to show in the log before mutter is taken to have dropped it.
constexpr auto TabPause = std::chrono::milliseconds(300);

} // namespace

MutterDriver::MutterDriver(RemoteDesktop& keys, const Monitor& monitor,
                           const kit::ProgramCommand& command)
    : kit::ProcessDriver(command), keys_(keys), monitor_(monitor) {}

// The log gives a key event as serial, time, key and state, so the pattern skips two numbers and
// asks for the code with state 1, pressed. Tab, evdev code 15, matches "812, 90210, 15, 1)"; its
// release ends in 0 and is not counted.
int MutterDriver::PressesSeen(const kit::Key& key) const {
    return compositor_e2e::EventsReceived(Process().StandardError(), "wl_keyboard", "key",
                                          R"([0-9]+, [0-9]+, )" +
                                              std::to_string(kit::EvdevCodeOf(key)) + R"(, 1\))");
}

void MutterDriver::AwaitReady() {
    if (ready_) {
        return;
    }
    std::string failure = "no log yet";
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        kit::Expect(Process().Running(),
                                    "it ended as it started; standard error: " +
                                        compositor_e2e::BesideTheLog(Process().StandardError()));
                        return monitor_.Verdict(Process().StandardError(), failure).has_value();
                    },
                    kit::StateBound, std::chrono::milliseconds(20)),
                "never configured to the monitor and answered with a frame: " + failure);
    // Mutter drops the first keys of a session's first client: Tab, which leaves the program
    // open, until one reaches it.
    for (int tries = 0; PressesSeen("Tab") == 0; ++tries) {
        // Tries 0 to 4 send one Tab each; with none seen by then, try 5 fails here after about 5 x
        // 300 ms = 1.5 s. A Tab that shows late still ends the loop, so the program may be given
        // more than one.
        kit::Expect(tries < TabTries,
                    "no Tab reached it in " + std::to_string(TabTries) + " tries");
        const auto code = kit::EvdevCodeOf("Tab");
        keys_.Key(code, true);
        keys_.Key(code, false);
        (void)xharness::WaitUntil([&] { return PressesSeen("Tab") > 0; }, TabPause,
                                  std::chrono::milliseconds(10));
    }
    // Had Tab ended the program, the keys that follow would reach nobody, so that is told here and
    // not left to a later check.
    kit::Expect(Process().Running(), "Tab closed it; standard error: " +
                                         compositor_e2e::BesideTheLog(Process().StandardError()));
    ready_ = true;
}

void MutterDriver::Press(kit::Button /*button*/) {
    throw kit::NotChecked(NoScreen);
}

void MutterDriver::DoubleClick(kit::Button /*button*/) {
    throw kit::NotChecked(NoScreen);
}

void MutterDriver::Tap(const std::vector<kit::Key>& chord) {
    AwaitReady();
    kit::TapEvdevChord(chord, [&](std::uint32_t code, bool pressed) { keys_.Key(code, pressed); });
}

void MutterDriver::Hold(const kit::Key& key, std::chrono::milliseconds held) {
    AwaitReady();
    kit::HoldEvdevKey(key, held,
                      [&](std::uint32_t code, bool pressed) { keys_.Key(code, pressed); });
}

xharness::Image MutterDriver::Screen() {
    throw kit::NotChecked(NoScreen);
}

std::string MutterDriver::StandardError() {
    return compositor_e2e::BesideTheLog(Process().StandardError());
}

MutterBackend::MutterBackend(std::string program, Monitor monitor)
    : program_(std::move(program)), monitor_(std::move(monitor)) {}

std::unique_ptr<kit::Driver> MutterBackend::Start(kit::Program /*program*/) {
    // The kind of program asked for makes no difference: there is one path, and CannotDo already
    // rules out the error box.
    return StartMutter();
}

std::unique_ptr<MutterDriver> MutterBackend::StartMutter() {
    kit::ProgramCommand command;
    command.Program = program_;
    command.Env.Set("WAYLAND_DEBUG", "client"); // the protocol log stands in for the screen
    // Every run shares the one key session but gets a new driver, so each run waits for its own
    // frame and its own Tab.
    return std::make_unique<MutterDriver>(keys_, monitor_, command);
}

xharness::Image MutterBackend::EmptyScreen() {
    throw kit::NotChecked(NoScreen);
}

std::string MutterBackend::CannotDo(kit::Act act) const {
    switch (act) {
    case kit::Act::Minimize:
    case kit::Act::WindowManagerClose:
        return "a headless mutter has no shell to minimize to or close from";
    // Both would have to be judged on the screen, so the answer is the reason that Screen throws.
    case kit::Act::ErrorBox:
    case kit::Act::DoubleClick:
        return NoScreen;
    default:
        return "";
    }
}

} // namespace mutter_e2e
