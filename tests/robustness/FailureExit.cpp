/*
 * Judges how a failed program ended, in a fixed order: that it ended in time, how it ended, then
 * what it wrote. Standard error is read only after the exit, so the last line is in.
 */
#include "FailureExit.h"

#include "kit/CheckFailure.h"

#include <algorithm>

namespace robustness {

std::string ExpectFailureLine(xharness::Process& process, const std::string& before,
                              std::chrono::milliseconds timeout) {
    const auto status = process.WaitExit(timeout);
    kit::Expect(status.has_value(),
                "still running " + std::to_string(timeout.count()) + " ms later");
    const std::string error = process.StandardError();
    kit::Expect(status->Exited && status->Code == 1,
                "ended with " + status->Describe() + ", standard error: " + error);
    kit::Expect(error.starts_with(before), "standard error lost what it held: " + error);
    std::string added = error.substr(before.size());
    // The prefix is 9 characters and the newline makes 10, so a size over 10 demands at least one
    // character of message.
    kit::Expect(added.starts_with("Veskora: ") && added.size() > 10 &&
                    std::count(added.begin(), added.end(), '\n') == 1 && added.back() == '\n',
                R"(not one line "Veskora: ..." on standard error but ")" + added + "\"");
    return added;
}

} // namespace robustness
