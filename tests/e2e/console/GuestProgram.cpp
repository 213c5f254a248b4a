/*
 * Runs one program on the guest's console and checks it from start to end. The constructor starts
 * it through the backend and hands the resulting driver to the kit's run, while a plain pointer to
 * that driver stays here for waiting, screen reads and standard error. A check expects the first
 * frame, then the exit, then the console's return.
 */
#include "GuestProgram.h"

#include "kit/CheckFailure.h"
#include "oracle/ExpectedScreen.h"
#include "xharness/Wait.h"

#include <optional>

namespace console_e2e {

namespace {

// Where two pictures differ, by the tests' one comparer.
std::string FirstDifference(const xharness::Image& seen, const xharness::Image& want) {
    const auto difference = oracle::Difference(
        seen.Width(), seen.Height(), seen.Pixels, want.Width(), want.Height(), want.Pixels,
        [&](std::uint32_t pixel) { return seen.Format.Describe(pixel); });
    return difference ? *difference : "no difference";
}

std::unique_ptr<ConsoleDriver> Started(ConsoleBackend& backend, const std::string& path,
                                       const std::string& user, ConsoleDriver*& driver) {
    auto started = backend.StartOnConsole(path, user);
    driver = started.get();
    return started;
}

} // namespace

// driver_ is declared before run_, so its nullptr initializer is done when Started stores the
// pointer; in the other order it would wipe that pointer.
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
    // Kept outside the polling lambda so that the failure message can describe the newest screen
    // read.
    std::optional<xharness::Image> last;
    const bool back = xharness::WaitUntil(
        [&] {
            last = driver_->Screen();
            return last->Area == before.Area && last->Pixels == before.Pixels;
        },
        bound, std::chrono::milliseconds(20));
    kit::Expect(back, "the console is not as it was: " + FirstDifference(*last, before));
}

} // namespace console_e2e
