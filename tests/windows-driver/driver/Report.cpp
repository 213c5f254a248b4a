/*
 * Runs one check, times it, sorts its outcome by the exception that leaves it and prints the
 * result.
 */
#include "Report.h"

#include <chrono>
#include <cstdio>

namespace driver {

void TReport::Run(const std::string& name, const std::function<void()>& check) {
    const auto start = std::chrono::steady_clock::now();
    std::string failure;
    std::string skipped;
    // TNotChecked is a std::exception too, so its handler has to stay first.
    try {
        check();
    } catch (const TNotChecked& e) {
        skipped = e.what();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    // The non-empty text decides the outcome, so a thrown message must not be empty.
    if (!skipped.empty()) {
        ++notChecked_;
        std::printf("NOT CHECKED: %s: %s\n", name.c_str(), skipped.c_str());
    } else if (failure.empty()) {
        std::printf("PASS  %s (%lld ms)\n", name.c_str(), static_cast<long long>(ms));
    } else {
        ++failures_;
        std::printf("FAIL  %s (%lld ms)\n      %s\n", name.c_str(), static_cast<long long>(ms),
                    failure.c_str());
    }
    // Shows the line at once even when stdout is a pipe, should a later check hang.
    std::fflush(stdout);
}

} // namespace driver
