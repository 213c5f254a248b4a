/*
 * Ties one program run to the kit's model of it and adds what the model lacks: the wait for
 * readiness, the standard error and the console's picture from before the start. The kit's run is
 * handed the driver's unique_ptr, while driver_ keeps a plain pointer to the same object for the
 * calls made directly.
 */
#include "GuestProgram.h"

#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

#include <optional>

namespace console_e2e {

namespace {

// Where two pictures differ first, for a message.
std::string FirstDifference(const xharness::Image& seen, const xharness::Image& want) {
    // Compared before any pixel, because the loops below use the bounds of seen to index both
    // pictures.
    if (seen.Area != want.Area) {
        return "the screen is " + seen.Area.Describe() + ", was " + want.Area.Describe();
    }
    for (int y = 0; y < seen.Height(); ++y) {
        for (int x = 0; x < seen.Width(); ++x) {
            if (seen.At(x, y) != want.At(x, y)) {
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + seen.Format.Describe(seen.At(x, y)) + " instead of " +
                       want.Format.Describe(want.At(x, y));
            }
        }
    }
    return "no difference";
}

// Fills driver while run_ is being initialised, so driver_ has to be declared before run_: in the
// other order its nullptr initialiser would run later and wipe the pointer.
std::unique_ptr<ConsoleDriver> Started(ConsoleBackend& backend, const std::string& path,
                                       const std::string& user, ConsoleDriver*& driver) {
    auto started = backend.StartOnConsole(path, user);
    driver = started.get();
    return started;
}

} // namespace

GuestProgram::GuestProgram(ConsoleBackend& backend, const std::string& path,
                           const std::string& user)
    : run_(Started(backend, path, user, driver_)) {}

void GuestProgram::ExpectFirstFrame() {
    driver_->AwaitReady();
    (void)run_.ExpectPattern();
}

std::string GuestProgram::ExpectExit(int code, const std::string& after) {
    run_.ExpectEnd(code, after);
    return driver_->StandardError();
}

void GuestProgram::ExpectConsoleBack(std::chrono::milliseconds bound) {
    const auto& before = driver_->ConsoleBefore();
    std::optional<xharness::Image> last;
    const bool back = xharness::WaitUntil(
        [&] {
            last = driver_->Screen();
            return last->Area == before.Area && last->Pixels == before.Pixels;
        },
        bound, std::chrono::milliseconds(20));
    // The message is built whether or not the check holds, so FirstDifference also needs an answer
    // for equal pictures.
    kit::Expect(back, "the console is not as it was: " + FirstDifference(*last, before));
}

} // namespace console_e2e
