/*
 * Drives one run of the program and checks its screen against a model of the pattern it should
 * show. Input goes to the driver first and then moves the model, without a look at the screen.
 * ExpectPattern later polls the screen until it equals the model's picture or the bound passes.
 * Failures leave as exceptions that carry the last mismatch, or the exit status and standard
 * error.
 */
#include "kit/Run.h"

#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

namespace kit {

oracle::Step StepOf(Button button) {
    switch (button) {
    case Button::Right:
        return oracle::Step::Forward;
    case Button::Left:
        return oracle::Step::Back;
    default:
        return oracle::Step::None;
    }
}

const char* NameOf(Button button) {
    switch (button) {
    case Button::Left:
        return "left";
    case Button::Right:
        return "right";
    case Button::Middle:
        return "middle";
    case Button::Side:
        return "side";
    case Button::Extra:
        return "extra";
    case Button::WheelUp:
        return "wheel-up";
    case Button::WheelDown:
        return "wheel-down";
    case Button::WheelLeft:
        return "wheel-left";
    case Button::WheelRight:
        return "wheel-right";
    }
    // Reached only by a value outside the cases above; with no default label, a compiler can warn
    // about an enumerator left out.
    return "?";
}

oracle::PixelCoding CodingOf(const xharness::PixelFormat& format) {
    // Both lambdas copy format, so the coding may outlive the image it was taken from.
    return {[format](oracle::Rgb rgb) {
                return format.FromRgb({rgb.R, rgb.G, rgb.B});
            },
            [format](std::uint32_t pixel) { return format.Describe(pixel); }};
}

std::optional<std::string> Mismatch(const oracle::ExpectedScreen& expected,
                                    const xharness::Image& image) {
    return expected.Mismatch(image.Width(), image.Height(), image.Pixels);
}

Run::Run(Backend& backend, Program program) : driver_(backend.Start(program)) {}

Run::Run(std::unique_ptr<Driver> driver) : driver_(std::move(driver)) {}

void Run::AwaitStart() {
    try {
        (void)ExpectPattern();
    } catch (const NotChecked&) {
        // No screen to read here (mutter): the driver's own wait for input is the only one.
    }
    driver_->AwaitReady();
}

void Run::Press(Button button) {
    // The model moves only after the driver returns: if the press throws, pattern_ still holds the
    // old pattern.
    driver_->Press(button);
    pattern_ = oracle::Stepped(pattern_, StepOf(button));
}

void Run::DoubleClick(Button button) {
    driver_->DoubleClick(button);
    pattern_ = oracle::Stepped(oracle::Stepped(pattern_, StepOf(button)), StepOf(button));
}

void Run::StepTo(int pattern) {
    // Compares the model, not the screen, so the presses follow one another unchecked until the
    // ExpectPattern below.
    while (pattern_ != pattern) {
        Press(pattern_ < pattern ? Button::Right : Button::Left);
    }
    (void)ExpectPattern();
}

std::string Run::ExpectPattern(std::chrono::milliseconds bound) {
    std::string last = "no screen read";
    std::optional<oracle::ExpectedScreen> expected;
    const bool exact = xharness::WaitUntil(
        [&] {
            // Tested on each poll, so a program that dies is reported with its status instead of
            // as a wrong picture.
            ExpectRunning("pattern " + std::to_string(pattern_) + " was expected");
            const auto image = driver_->Screen();
            // Built anew when the screen changes size (a new scale, another output).
            if (!expected || image.Width() != expected->Width() ||
                image.Height() != expected->Height()) {
                expected.emplace(pattern_, image.Width(), image.Height(), CodingOf(image.Format));
            }
            const auto mismatch = Mismatch(*expected, image);
            last = mismatch
                       ? *mismatch
                       : "pattern " + std::to_string(pattern_) + " exact on " +
                             std::to_string(image.Width()) + "x" + std::to_string(image.Height());
            return !mismatch;
        },
        bound, std::chrono::milliseconds(5));
    Expect(exact, "expected pattern " + std::to_string(pattern_) + " within " +
                      std::to_string(bound.count()) + " ms: " + last);
    return last;
}

void Run::ExpectRunning(const std::string& after) {
    if (!driver_->Running()) {
        // The bound is zero because the program is already gone: there is nothing to wait for.
        const auto status = driver_->WaitForEnd(std::chrono::milliseconds(0));
        throw CheckFailure("it ended after " + after + " with " +
                           (status ? status->Describe() : std::string("an unknown status")) +
                           "; standard error: " + driver_->StandardError());
    }
}

void Run::ExpectEnd(int code, const std::string& after, std::chrono::milliseconds bound) {
    const auto status = driver_->WaitForEnd(bound);
    // Has to throw on an empty status, because the next statement dereferences it.
    Expect(status.has_value(),
           "still running " + std::to_string(bound.count()) + " ms after " + after);
    // The message is built even when the check passes, so standard error is read either way. Code
    // counts only together with Exited.
    Expect(status->Exited && status->Code == code,
           "after " + after + " it ended with " + status->Describe() + ", not status " +
               std::to_string(code) + "; standard error: " + driver_->StandardError());
}

} // namespace kit
