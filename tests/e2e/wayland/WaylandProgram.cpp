#include "WaylandProgram.h"

#include "Bounds.h"
#include "CheckFailure.h"
#include "ExpectedScreen.h"
#include "TestPatterns.h"
#include "xharness/Wait.h"

#include <algorithm>

namespace wayland_e2e {

namespace {

int XButtonOf(const std::string& button) {
    if (button == "left") {
        return 1;
    }
    return button == "right" ? 3 : 2;
}

bool OneColour(const xharness::Image& image) {
    return std::all_of(image.Pixels.begin(), image.Pixels.end(),
                       [&](std::uint32_t pixel) { return pixel == image.Pixels.front(); });
}

// The empty desktop is one colour once sway has hidden the new pointer's cursor (after
// hide_cursor's 100 ms): that is the screen the first frames are compared with.
xharness::Image EmptyDesktop(const Sway& sway) {
    xharness::Image image;
    const bool empty = xharness::WaitUntil([&] { return OneColour(image = sway.Grab()); },
                                           e2e::StateBound, std::chrono::milliseconds(20));
    e2e::Expect(empty, "the desktop before the program never showed one colour only");
    return image;
}

} // namespace

WaylandProgram::WaylandProgram(Sway& sway, VirtualPointer* pointer, const std::string& path,
                               bool protocolLog)
    : sway_(sway), pointer_(pointer), before_(EmptyDesktop(sway)) {
    if (pointer != nullptr) {
        sway.HoldKeyboard(); // a seat with devices has both, as on a desk
    }
    xharness::ProcessLaunch launch;
    launch.Path = path;
    if (protocolLog) {
        launch.Env.Set("WAYLAND_DEBUG", "client");
    }
    started_ = std::chrono::steady_clock::now();
    startedWallClock_ = std::chrono::system_clock::now();
    process_ = std::make_unique<xharness::Process>(launch);
}

void WaylandProgram::ExpectAlive() const {
    sway_.ExpectRunning();
    if (!process_->Running()) {
        throw e2e::CheckFailure("the program ended with " + process_->Status()->Describe() +
                                ", standard error: " + process_->StandardError());
    }
}

int WaylandProgram::ExpectFirstFrame() {
    const auto format = ScreenshotFormat();
    int shots = 0;
    std::string last = "no screenshot";
    const bool filled = xharness::WaitUntil(
        [&] {
            ExpectAlive();
            const auto image = sway_.Grab();
            ++shots;
            const e2e::ExpectedScreen expected(0, image.Width(), image.Height(), format);
            long long old = 0;
            for (int y = 0; y < image.Height(); ++y) {
                for (int x = 0; x < image.Width(); ++x) {
                    const auto pixel = image.At(x, y);
                    if (pixel == expected.At(x, y)) {
                        continue;
                    }
                    const bool sameSize =
                        before_.Width() == image.Width() && before_.Height() == image.Height();
                    if (!sameSize || pixel != before_.At(x, y)) {
                        throw e2e::CheckFailure(
                            "screenshot " + std::to_string(shots) + " before pattern 0 filled " +
                            "the screen: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is " + Hex(pixel) + ", neither pattern 0 nor what was there");
                    }
                    ++old;
                }
            }
            last = std::to_string(old) + " pixels still show the screen from before";
            return old == 0;
        },
        e2e::StateBound, std::chrono::milliseconds(20));
    e2e::Expect(filled, "pattern 0 never filled the screen: " + last);
    return shots;
}

std::string WaylandProgram::ExpectScreen() {
    std::string last = "no screenshot";
    const bool exact = xharness::WaitUntil(
        [&] {
            ExpectAlive();
            const auto image = sway_.Grab();
            const e2e::ExpectedScreen expected(pattern_, image.Width(), image.Height(),
                                               ScreenshotFormat());
            const auto mismatch = expected.Mismatch(image);
            last = mismatch
                       ? *mismatch
                       : "pattern " + std::to_string(pattern_) + " exact on " +
                             std::to_string(image.Width()) + " x " + std::to_string(image.Height());
            return !mismatch;
        },
        e2e::StateBound, std::chrono::milliseconds(20));
    e2e::Expect(exact, "expected pattern " + std::to_string(pattern_) + ": " + last);
    return last;
}

void WaylandProgram::ExpectPixel(int x, int y, std::uint32_t rgb, const std::string& what,
                                 std::chrono::milliseconds bound) {
    std::uint32_t seen = 0;
    const bool shown = xharness::WaitUntil(
        [&] {
            ExpectAlive();
            const auto image = sway_.Grab();
            e2e::Expect(x < image.Width() && y < image.Height(),
                        "the screen is only " + image.Area.Describe());
            seen = image.At(x, y);
            return seen == rgb;
        },
        bound, std::chrono::milliseconds(20));
    e2e::Expect(shown, what + ": (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                           Hex(seen) + ", not " + Hex(rgb));
}

void WaylandProgram::ExpectCorner(std::uint32_t rgb, const std::string& what) {
    std::uint32_t seen = 0;
    const bool shown = xharness::WaitUntil(
        [&] {
            ExpectAlive();
            seen = sway_.GrabArea(0, 0, 1, 1).Pixels.front();
            return seen == rgb;
        },
        e2e::StateBound, std::chrono::milliseconds(0));
    e2e::Expect(shown, what + ": the corner shows " + Hex(seen) + ", not " + Hex(rgb));
}

void WaylandProgram::Click(const std::string& button) {
    e2e::Expect(pointer_ != nullptr, "this run has no pointer");
    pointer_->Click(button);
    pattern_ = e2e::StepModel(pattern_, XButtonOf(button));
}

void WaylandProgram::Scroll() {
    e2e::Expect(pointer_ != nullptr, "this run has no pointer");
    pointer_->Scroll();
}

void WaylandProgram::MoveTo(int x, int y, int xExtent, int yExtent) {
    e2e::Expect(pointer_ != nullptr, "this run has no pointer");
    pointer_->Move(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                   static_cast<std::uint32_t>(xExtent), static_cast<std::uint32_t>(yExtent));
}

void WaylandProgram::ExpectExit(int code) {
    const auto status = process_->WaitExit(e2e::ExitBound);
    e2e::Expect(status.has_value(),
                "still running " + std::to_string(e2e::ExitBound.count() / 1000) + " s later");
    e2e::Expect(status->Exited && status->Code == code,
                "ended with " + status->Describe() + ", not status " + std::to_string(code) +
                    "; standard error: " + process_->StandardError());
}

void WaylandProgram::ExpectShiftCloses() {
    ExpectAlive();
    sway_.Type({"-s", "500", "-k", "Shift_L"}); // the pause lets the new keyboard arrive
    ExpectExit(0);
}

} // namespace wayland_e2e
