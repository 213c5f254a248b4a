/*
 * Runs named checks and keeps a row for each, printing the outcome at once and a table on request.
 * A check passes by returning and fails by throwing; Run catches what derives from std::exception,
 * so that the checks after it still run. Fail records a failure without running anything, and
 * Print and AllPassed read the rows gathered so far.
 */
#include "CheckTable.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace e2e {

bool CheckTable::Run(const std::string& name, const std::function<void()>& check) {
    Row row{prefix_ + name, false, {}, {}};
    const auto start = std::chrono::steady_clock::now();
    try {
        check();
        row.Passed = true;
    } catch (const std::exception& error) {
        row.Detail = error.what();
    }
    row.Time = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // Progress as we go, so that a hang shows where it is.
    std::printf("  %s %s (%lld ms)\n", row.Passed ? "PASS" : "FAIL", row.Name.c_str(),
                static_cast<long long>(row.Time.count()));
    // What was seen, at once: a run cut short by a timeout still says why a check failed.
    if (!row.Passed) {
        std::printf("    saw: %s\n", row.Detail.c_str());
    }
    // Output to a pipe or file is buffered, so without the flush a killed run could lose these
    // lines.
    std::fflush(stdout);
    rows_.push_back(row);
    return row.Passed;
}

void CheckTable::Fail(const std::string& name, const std::string& reason) {
    rows_.push_back(Row{prefix_ + name, false, {}, reason});
    std::printf("  FAIL %s%s\n    saw: %s\n", prefix_.c_str(), name.c_str(), reason.c_str());
}

void CheckTable::Print() const {
    // 5 is the length of the heading "check", so the column is never narrower than its title.
    std::size_t width = 5;
    for (const auto& row : rows_) {
        width = std::max(width, row.Name.size());
    }
    // printf takes the width for * as an int, not a size_t.
    const int w = static_cast<int>(width);
    std::printf("\n%s\n", group_.c_str());
    std::printf("| %-*s | result | %9s |\n", w, "check", "time");
    std::printf("|-%s-|--------|-----------|\n", std::string(width, '-').c_str());
    for (const auto& row : rows_) {
        std::printf("| %-*s | %-6s | %6lld ms |\n", w, row.Name.c_str(),
                    row.Passed ? "pass" : "FAIL", static_cast<long long>(row.Time.count()));
    }
    for (const auto& row : rows_) {
        if (!row.Passed) {
            std::printf("\nFAIL %s:\n  %s\n", row.Name.c_str(), row.Detail.c_str());
        }
    }
    std::fflush(stdout);
}

// True for an empty table too.
bool CheckTable::AllPassed() const {
    return std::all_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.Passed; });
}

} // namespace e2e
