/*
 * Runs one check, times it and prints its outcome; whatever it throws becomes a FAIL line and a
 * count, so the checks after it still run.
 */
#include "CheckRunner.h"

#include <chrono>
#include <cstdio>

namespace wine {

void CheckRunner::Run(const std::string& name, const std::function<void()>& check) {
    const auto start = std::chrono::steady_clock::now();
    std::string failure;
    try {
        check();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    if (failure.empty()) {
        std::printf("PASS  %s: %s (%lld ms)\n", suite_.c_str(), name.c_str(),
                    static_cast<long long>(ms));
    } else {
        ++failures_;
        std::printf("FAIL  %s: %s (%lld ms)\n      %s\n", suite_.c_str(), name.c_str(),
                    static_cast<long long>(ms), failure.c_str());
    }
    // Stdout to a pipe or file is buffered: flushed here, the line is out before a later check can
    // hang or crash.
    std::fflush(stdout);
}

} // namespace wine
