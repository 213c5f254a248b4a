/*
 * Runs checks one by one and collects a row for each in call order, printing a progress line as
 * soon as its outcome is known. Run turns a check's return or exception into that outcome, while
 * Fail and NotChecked add rows with no check behind them. Print later lays the same rows out as a
 * table, and AllPassed and AllChecked reduce them to the two answers a caller can ask for.
 */
#include "kit/CheckTable.h"

#include "kit/Driver.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace kit {

namespace {

// The outcome is used as the index, so both arrays must keep the order of Result: 1 is Fail, which
// gives "FAIL" in capitals even among the lower-case words of the table.
const char* Word(bool upper, int outcome) {
    static const char* const upperWords[] = {"PASS", "FAIL", "NOT CHECKED"};
    static const char* const lowerWords[] = {"pass", "FAIL", "not checked"};
    return upper ? upperWords[outcome] : lowerWords[outcome];
}

} // namespace

bool CheckTable::Run(const std::string& name, const std::function<void()>& check) {
    // The row starts as Fail, so the handler for std::exception below has only the detail to fill
    // in.
    Row row{prefix_ + name, Result::Fail, {}, {}};
    const auto start = std::chrono::steady_clock::now();
    try {
        check();
        row.Outcome = Result::Pass;
    } catch (const kit::NotChecked& why) {
        // This handler must come before the one for std::exception, a base of kit::NotChecked,
        // which would otherwise leave the row a Fail. The type is qualified because the plain name
        // means the method here.
        row.Outcome = Result::NotChecked;
        row.Detail = why.what();
    } catch (const std::exception& error) {
        row.Detail = error.what();
    }
    row.Time = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // Progress as we go, so that a hang shows where it is.
    if (row.Outcome == Result::NotChecked) {
        std::printf("  NOT CHECKED: %s: %s\n", row.Name.c_str(), row.Detail.c_str());
    } else {
        std::printf("  %s %s (%lld ms)\n", Word(true, static_cast<int>(row.Outcome)),
                    row.Name.c_str(), static_cast<long long>(row.Time.count()));
    }
    // What was seen, at once: a run cut short by a timeout still says why a check failed.
    if (row.Outcome == Result::Fail) {
        std::printf("    saw: %s\n", row.Detail.c_str());
    }
    std::fflush(stdout);
    rows_.push_back(row);
    return row.Outcome == Result::Pass;
}

void CheckTable::Fail(const std::string& name, const std::string& reason) {
    rows_.push_back(Row{prefix_ + name, Result::Fail, {}, reason});
    std::printf("  FAIL %s%s\n    saw: %s\n", prefix_.c_str(), name.c_str(), reason.c_str());
    std::fflush(stdout);
}

void CheckTable::NotChecked(const std::string& name, const std::string& reason) {
    rows_.push_back(Row{prefix_ + name, Result::NotChecked, {}, reason});
    std::printf("  NOT CHECKED: %s%s: %s\n", prefix_.c_str(), name.c_str(), reason.c_str());
    std::fflush(stdout);
}

void CheckTable::Print() const {
    // Five is the length of the heading "check", so the column fits it even when there are no
    // rows.
    std::size_t width = 5;
    for (const auto& row : rows_) {
        width = std::max(width, row.Name.size());
    }
    const int w = static_cast<int>(width);
    std::printf("\n%s\n", group_.c_str());
    std::printf("| %-*s | result      | %9s |\n", w, "check", "time");
    std::printf("|-%s-|-------------|-----------|\n", std::string(width, '-').c_str());
    for (const auto& row : rows_) {
        std::printf("| %-*s | %-11s | %6lld ms |\n", w, row.Name.c_str(),
                    Word(false, static_cast<int>(row.Outcome)),
                    static_cast<long long>(row.Time.count()));
    }
    for (const auto& row : rows_) {
        if (row.Outcome == Result::Fail) {
            std::printf("\nFAIL %s:\n  %s\n", row.Name.c_str(), row.Detail.c_str());
        }
    }
    for (const auto& row : rows_) {
        if (row.Outcome == Result::NotChecked) {
            std::printf("NOT CHECKED: %s: %s\n", row.Name.c_str(), row.Detail.c_str());
        }
    }
    std::fflush(stdout);
}

// A NotChecked row does not count against this, and a table with no rows passes.
bool CheckTable::AllPassed() const {
    return std::none_of(rows_.begin(), rows_.end(),
                        [](const Row& row) { return row.Outcome == Result::Fail; });
}

bool CheckTable::AllChecked() const {
    return std::none_of(rows_.begin(), rows_.end(),
                        [](const Row& row) { return row.Outcome == Result::NotChecked; });
}

} // namespace kit
