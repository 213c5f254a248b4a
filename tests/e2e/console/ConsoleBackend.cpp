/*
 * Runs a program on a QEMU guest's console and lets the test kit press, type, look and wait for
 * its end. ConsoleBackend takes a settled picture of the console, then builds a ConsoleDriver,
 * whose constructor starts the program. That picture is the reference: the first frame is whatever
 * differs from it, and after a kill the destructor waits for it to return. TakeEnd fetches the
 * program's end from the guest and keeps it for later calls. Both classes hold the Guest by
 * reference, so it must outlive them.
 */
#include "ConsoleBackend.h"

#include "QemuKeys.h"
#include "kit/Bounds.h"
#include "kit/DrawnBox.h"
#include "kit/Launch.h"
#include "kit/Run.h"
#include "xharness/Wait.h"

#include <stdexcept>
#include <thread>

namespace console_e2e {

namespace {

bool SamePixels(const xharness::Image& a, const xharness::Image& b) {
    return a.Area == b.Area && a.Pixels == b.Pixels;
}

// The guest's shell status: 128 + N for a program ended by signal N.
xharness::ExitStatus StatusOf(int shellStatus) {
    xharness::ExitStatus status;
    // For example 143 becomes signal 15, while 128 itself still counts as an exit with code 128.
    if (shellStatus > 128) {
        status.Signal = shellStatus - 128;
    } else {
        status.Exited = true;
        status.Code = shellStatus;
    }
    return status;
}

// The kit's command for path, as words for the guest's init, which runs them on tty1 as the
// console's user in the guest's own environment.
std::vector<std::string> CommandWords(const std::string& path) {
    kit::ProgramCommand command;
    command.Program = path;
    const auto launch = kit::LaunchOf(command);
    std::vector<std::string> words = {launch.Path};
    words.insert(words.end(), launch.Args.begin(), launch.Args.end());
    return words;
}

} // namespace

// The program starts while id_ is initialised, so the caller must have taken the picture in before
// by then.
ConsoleDriver::ConsoleDriver(Guest& guest, const std::string& path, const std::string& user,
                             xharness::Image before)
    : guest_(guest), before_(std::move(before)), id_(guest.Line().Start(user, CommandWords(path))) {
}

ConsoleDriver::~ConsoleDriver() {
    try {
        // A zero bound only asks whether the program has ended already, in which case there is
        // nothing to kill. An empty before_, from a guest without a display, leaves no picture to
        // wait for. Exceptions stop at the catch below, because one leaving a destructor would
        // terminate the whole suite.
        if (!TakeEnd(std::chrono::milliseconds(0))) {
            guest_.Line().Signal(id_, "KILL");
            (void)TakeEnd(kit::ExitBound);
            // The seat daemon gives the console back after it; the next run starts from there.
            if (!before_.Pixels.empty()) {
                (void)xharness::WaitUntil(
                    [&] {
                        const auto screen = guest_.Screen();
                        return screen.Area == before_.Area && screen.Pixels == before_.Pixels;
                    },
                    kit::StateBound, std::chrono::milliseconds(20));
            }
        }
    } catch (const std::exception&) {
        // the guest goes with the suite
    }
}

void ConsoleDriver::AwaitReady() {
    if (ready_) {
        return;
    }
    ready_ = xharness::WaitUntil(
        [&] {
            // Asked before the picture in each round: Running also fills error_ when the program
            // has ended, and without it a program that dies at its start would use up the whole
            // bound.
            if (!Running()) {
                throw std::runtime_error("it ended before its first frame: " + error_);
            }
            return !SamePixels(guest_.Screen(), before_);
        },
        kit::StateBound, std::chrono::milliseconds(0));
    if (!ready_) {
        throw std::runtime_error("the console still shows its text " +
                                 std::to_string(kit::StateBound.count() / 1000) +
                                 " s after the start");
    }
}

void ConsoleDriver::Press(kit::Button button) {
    // Stays outside the try: its own failures are runtime_errors too, and inside they would turn a
    // program that never came up into a mere NotChecked.
    AwaitReady();
    try {
        guest_.Click(kit::NameOf(button));
    } catch (const std::runtime_error& refused) {
        throw kit::NotChecked(std::string("QEMU cannot press it: ") + refused.what());
    }
}

void ConsoleDriver::DoubleClick(kit::Button button) {
    // No pause is needed between the two: Guest::Button holds a press back until 60 ms after the
    // guest answered the last release.
    Press(button);
    Press(button);
}

void ConsoleDriver::Tap(const std::vector<kit::Key>& chord) {
    AwaitReady();
    std::vector<std::string> qcodes;
    qcodes.reserve(chord.size());
    for (const auto& key : chord) {
        qcodes.push_back(QcodeOf(key));
    }
    // Keys go down in the given order and come up in reverse: ctrl, alt, f2 is released as f2,
    // alt, ctrl.
    guest_.Chord(qcodes);
}

void ConsoleDriver::Hold(const kit::Key& key, std::chrono::milliseconds held) {
    AwaitReady();
    guest_.Key(QcodeOf(key), true);
    std::this_thread::sleep_for(held);
    guest_.Key(QcodeOf(key), false);
}

xharness::Image ConsoleDriver::Screen() {
    return guest_.Screen();
}

bool ConsoleDriver::Running() {
    return !WaitForEnd(std::chrono::milliseconds(0)).has_value();
}

std::optional<xharness::ExitStatus> ConsoleDriver::WaitForEnd(std::chrono::milliseconds bound) {
    return TakeEnd(bound);
}

// The end is stored with its error text when first seen; from then on the guest is not asked again
// and the bound no longer matters. An empty result means the program was still running when the
// bound ran out.
std::optional<xharness::ExitStatus> ConsoleDriver::TakeEnd(std::chrono::milliseconds bound) {
    if (!end_) {
        if (const auto exit = guest_.Line().WaitExit(id_, bound)) {
            end_ = StatusOf(exit->Status);
            error_ = exit->Text();
        }
    }
    return end_;
}

std::string ConsoleDriver::StandardError() {
    if (end_) {
        return error_;
    }
    // While the program runs, its error file in the guest is read as it stands, so the text may
    // still grow.
    return guest_.Line().Shell("cat /tmp/" + id_ + ".err").Text();
}

void ConsoleDriver::Signal(const std::string& signal) {
    guest_.Line().Signal(id_, signal);
}

void ConsoleDriver::EndSession() {
    Signal("TERM");
}

void ConsoleDriver::AwaitErrorBox() {
    kit::AwaitDrawnBox(*this);
}

void ConsoleDriver::DismissErrorBox() {
    Tap({"Return"});
}

ConsoleBackend::ConsoleBackend(Guest& guest, std::string program, std::string throwing,
                               std::string user)
    : guest_(guest), program_(std::move(program)), throwing_(std::move(throwing)),
      user_(std::move(user)) {}

std::string ConsoleBackend::Name() const {
    // An empty Kind leaves no double space: Display "none" at 1024 by 768 gives "console none
    // 1024x768".
    const auto& config = guest_.Config();
    return "console " + (config.Kind.empty() ? std::string() : config.Kind + " ") + config.Display +
           " " + std::to_string(config.Width) + "x" + std::to_string(config.Height);
}

std::unique_ptr<kit::Driver> ConsoleBackend::Start(kit::Program program) {
    return StartOnConsole(program == kit::Program::Throwing ? throwing_ : program_, user_);
}

std::unique_ptr<ConsoleDriver> ConsoleBackend::StartOnConsole(const std::string& path,
                                                              const std::string& user) {
    // With no display device there is nothing to take a picture of.
    auto before = guest_.Config().Display == "none" ? xharness::Image{} : guest_.SettledScreen();
    return std::make_unique<ConsoleDriver>(guest_, path, user, std::move(before));
}

xharness::Image ConsoleBackend::EmptyScreen() {
    return guest_.SettledScreen();
}

std::string ConsoleBackend::CannotDo(kit::Act act) const {
    switch (act) {
    case kit::Act::Minimize:
        return "the console has no minimized state";
    case kit::Act::WindowManagerClose:
        return "the console has no window manager";
    // A button QEMU refuses is not listed here: Press finds that out when it tries, and throws
    // NotChecked.
    default:
        return {};
    }
}

} // namespace console_e2e
