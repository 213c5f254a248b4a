#include "ProgramUnderTest.h"

#include "CheckFailure.h"
#include "ExpectedScreen.h"
#include "ProgramLaunch.h"
#include "TestPatterns.h"
#include "xharness/ClientWindows.h"
#include "xharness/Monitors.h"
#include "xharness/Wait.h"

#include <thread>

namespace e2e {

namespace {

// Which patterns a background pixel could belong to, for a message.
std::string ShownPatterns(std::uint32_t pixel, const xharness::PixelFormat& format) {
    std::string which;
    for (int pattern = 0; pattern < PatternCount; ++pattern) {
        if (format.FromRgb(PatternRgb.at(static_cast<std::size_t>(pattern))) == pixel) {
            which += (which.empty() ? "" : " or ") + std::to_string(pattern);
        }
    }
    return format.Describe(pixel) + (which.empty() ? ", no pattern" : ", pattern " + which);
}

} // namespace

ProgramUnderTest::ProgramUnderTest(xharness::Desktop& desktop, const std::string& path)
    : desktop_(desktop), monitor_(xharness::PrimaryArea(desktop.X())),
      process_(
          std::make_unique<xharness::Process>(ProgramLaunch(path, desktop.ProgramEnvironment()))) {}

ProgramUnderTest::~ProgramUnderTest() {
    process_->Stop();
}

xcb_window_t ProgramUnderTest::Window() {
    if (window_ == XCB_WINDOW_NONE) {
        const auto found = xharness::WaitForClient(desktop_.X(), "veskora", StateBound);
        if (!found) {
            std::string why = "no viewable window of class veskora within " +
                              std::to_string(StateBound.count() / 1000) + " s";
            if (!process_->Running()) {
                why += "; the program ended with " + process_->Status()->Describe() +
                       ", standard error: " + process_->StandardError();
            }
            throw CheckFailure(why);
        }
        window_ = *found;
    }
    return window_;
}

xharness::Image ProgramUnderTest::Capture() const {
    return desktop_.X().GetImage(monitor_);
}

void ProgramUnderTest::ExpectPattern(std::chrono::milliseconds timeout) {
    const ExpectedScreen expected(pattern_, monitor_.Width, monitor_.Height, desktop_.X().Format());
    // One pixel off every grid line tells when the new background is there; the whole
    // monitor is compared only then.
    const xharness::Rectangle probe{monitor_.X + monitor_.Width / 16,
                                    monitor_.Y + monitor_.Height / 16, 1, 1};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::uint32_t seen = desktop_.X().GetImage(probe).Pixels.front();
        std::string last = "the monitor shows " + ShownPatterns(seen, desktop_.X().Format());
        if (seen == expected.Background()) {
            const auto mismatch = expected.Mismatch(Capture());
            if (!mismatch) {
                return;
            }
            last = *mismatch;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw CheckFailure("expected pattern " + std::to_string(pattern_) + ": " + last);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ProgramUnderTest::ReadyForInput() {
    if (ready_) {
        return;
    }
    const auto& x = desktop_.X();
    const xcb_window_t window = Window();
    desktop_.Pointer().MovePointer(monitor_.X + monitor_.Width / 2,
                                   monitor_.Y + monitor_.Height / 2);
    if (desktop_.HasWindowManager()) {
        Expect(xharness::WaitUntil([&] { return x.InputFocus() == window; }, StateBound),
               "the window never got the focus; it is on window " + std::to_string(x.InputFocus()));
    }
    ready_ = true;
}

void ProgramUnderTest::Click(int xButton) {
    ReadyForInput();
    desktop_.Pointer().Click(xButton);
    desktop_.SyncWindowManager();
    pattern_ = StepModel(pattern_, xButton);
}

void ProgramUnderTest::DoubleClick(int xButton) {
    Click(xButton);
    Click(xButton);
}

void ProgramUnderTest::ExpectCleanExit(std::chrono::milliseconds timeout) {
    const auto status = process_->WaitExit(timeout);
    Expect(status.has_value(), "still running " + std::to_string(timeout.count()) + " ms later");
    Expect(status->IsSuccess(),
           "ended with " + status->Describe() + ", standard error: " + process_->StandardError());
}

} // namespace e2e
