#include "ProgramUnderTest.h"

#include "CheckFailure.h"
#include "ExpectedScreen.h"
#include "TestPatterns.h"
#include "xharness/ClientWindows.h"
#include "xharness/Monitors.h"

#include <thread>

namespace e2e {

ProgramUnderTest::ProgramUnderTest(xharness::Desktop& desktop, const std::string& path)
    : desktop_(desktop), monitor_(xharness::PrimaryArea(desktop.X())),
      process_(desktop.Launch(path)) {}

ProgramUnderTest::~ProgramUnderTest() {
    process_->Stop();
}

xcb_window_t ProgramUnderTest::Window() {
    if (window_ == XCB_WINDOW_NONE) {
        const auto found =
            xharness::WaitForClient(desktop_.X(), "veskora", std::chrono::milliseconds(5000));
        if (!found) {
            std::string why = "no viewable window of class veskora within 5 s";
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
    std::string last = "the monitor never showed its background colour";
    for (;;) {
        if (desktop_.X().GetImage(probe).Pixels.front() == expected.Background()) {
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

void ProgramUnderTest::PointInside() {
    if (!pointerInside_) {
        desktop_.Pointer().MovePointer(monitor_.X + monitor_.Width / 2,
                                       monitor_.Y + monitor_.Height / 2);
        pointerInside_ = true;
    }
}

void ProgramUnderTest::Click(int xButton) {
    PointInside();
    desktop_.Pointer().Click(xButton);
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
