/*
 * Takes pictures of a weston desktop and runs a program there that can be watched but not given
 * input. Each capture runs the screenshot tool afresh in a scratch directory and reads back the
 * PNG it leaves. WestonBackend owns the Screenshooter and hands its drivers a reference, so the
 * backend must outlive them. Input calls throw NotChecked at once, without touching the program.
 */
#include "WestonBackend.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/FindExecutable.h"
#include "xharness/ImageFile.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <filesystem>

namespace weston_e2e {

namespace {

constexpr const char* NoInput = "weston offers no virtual keyboard or pointer";

} // namespace

xharness::Image Screenshooter::Capture() const {
    // Emptied first, so that a PNG found afterwards can only come from this run.
    for (const auto& old : std::filesystem::directory_iterator(scratch_.Path())) {
        std::filesystem::remove(old.path());
    }
    xharness::ProcessLaunch launch;
    launch.Path = "/bin/sh";
    // With sh -c the first word after the script becomes $0 and the next $1: here the directory
    // and the tool. Quoting them keeps a path with spaces whole, and exec puts the tool in the
    // shell's place, so the exit status awaited is the tool's own.
    launch.Args = {"-c", R"(cd "$0" && exec "$1")", scratch_.Path().string(),
                   xharness::FindExecutable("weston-screenshooter")};
    xharness::Process shooter(launch);
    const auto status = shooter.WaitExit(kit::StateBound);
    // The status is empty when the bound ran out, so that is tested before IsSuccess.
    kit::Expect(status && status->IsSuccess(),
                "weston-screenshooter failed: " + shooter.StandardError());
    for (const auto& shot : std::filesystem::directory_iterator(scratch_.Path())) {
        if (shot.path().extension() == ".png") {
            return xharness::ReadImageFile(shot.path());
        }
    }
    throw kit::CheckFailure("weston-screenshooter wrote no file");
}

WestonDriver::WestonDriver(const Screenshooter& shooter, const kit::ProgramCommand& command)
    : kit::ProcessDriver(command), shooter_(shooter) {}

void WestonDriver::Press(kit::Button /*button*/) {
    throw kit::NotChecked(NoInput);
}

void WestonDriver::DoubleClick(kit::Button /*button*/) {
    throw kit::NotChecked(NoInput);
}

void WestonDriver::Tap(const std::vector<kit::Key>& /*chord*/) {
    throw kit::NotChecked(NoInput);
}

void WestonDriver::Hold(const kit::Key& /*key*/, std::chrono::milliseconds /*held*/) {
    throw kit::NotChecked(NoInput);
}

WestonBackend::WestonBackend(std::string program, std::string name, std::uint32_t desktop)
    : program_(std::move(program)), name_(std::move(name)), desktop_(desktop) {}

xharness::Image WestonBackend::EmptyScreen() {
    // Kept outside the wait, so that the picture returned is the very one that passed the test.
    xharness::Image image;
    const bool drawn = xharness::WaitUntil(
        [&] {
            image = shooter_.Capture();
            return std::all_of(image.Pixels.begin(), image.Pixels.end(),
                               [&](std::uint32_t pixel) { return pixel == desktop_; });
        },
        kit::StateBound, std::chrono::milliseconds(50));
    kit::Expect(drawn, "the desktop never showed its one colour " +
                           xharness::Rgb888Format().Describe(desktop_) + " alone");
    return image;
}

std::unique_ptr<kit::Driver> WestonBackend::Start(kit::Program /*program*/) {
    kit::ProgramCommand command;
    command.Program = program_;
    return std::make_unique<WestonDriver>(shooter_, command);
}

std::string WestonBackend::CannotDo(kit::Act act) const {
    switch (act) {
    // Ending the session needs no input device, so it is the one act with no reason against it.
    case kit::Act::EndSession:
        return "";
    case kit::Act::Minimize:
    case kit::Act::WindowManagerClose:
        return "a headless weston has no shell to minimize to or close from";
    default:
        return NoInput;
    }
}

} // namespace weston_e2e
