/*
 * Tells from a single pixel whether the error box is up, polling the driver's screen until its
 * middle takes on the box's colour or loses it.
 */
#include "kit/DrawnBox.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

namespace kit {

namespace {

constexpr auto Poll = std::chrono::milliseconds(20);

} // namespace

std::uint32_t MiddleOf(const xharness::Image& image) {
    return image.At(image.Width() / 2, image.Height() / 2);
}

void AwaitDrawnBox(Driver& driver) {
    // Lives outside the lambda so that the failure message can give the last colour read.
    std::string seen = "nothing read";
    const bool up = xharness::WaitUntil(
        [&] {
            const auto screen = driver.Screen();
            const auto middle = MiddleOf(screen);
            seen = screen.Format.Describe(middle);
            return middle == BoxFace;
        },
        BoxBound, Poll);
    Expect(up, "no error box in the middle of the screen, which shows " + seen +
                   "; standard error: " + driver.StandardError());
}

void AwaitDrawnBoxGone(Driver& driver, const std::string& after) {
    // The message gives the bound in whole seconds: 20000 ms becomes "20 s".
    Expect(
        xharness::WaitUntil([&] { return MiddleOf(driver.Screen()) != BoxFace; }, StateBound, Poll),
        "the box is still up " + std::to_string(StateBound.count() / 1000) + " s after " + after);
}

} // namespace kit
