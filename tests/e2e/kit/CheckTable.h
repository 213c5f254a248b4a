#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

// Runs checks one after another, each timed and caught, and prints one row per check:
// name, PASS, FAIL or NOT CHECKED, time; failures with what was seen below the table. A check
// that throws kit::NotChecked (an act its back-end cannot perform) is a NOT CHECKED row with
// the reason: it neither passes nor fails the suite.
class CheckTable {
  public:
    explicit CheckTable(std::string group) : group_(std::move(group)) {}

    // Put before every name from now on (e.g. the server or window manager in use).
    void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }

    // Runs check now; a thrown exception fails it. Returns whether it passed.
    bool Run(const std::string& name, const std::function<void()>& check);
    // A row for a check that could not run (its set-up failed).
    void Fail(const std::string& name, const std::string& reason);
    // A row for a check this back-end cannot perform, printed as "NOT CHECKED: name: reason".
    void NotChecked(const std::string& name, const std::string& reason);

    void Print() const;
    [[nodiscard]] bool AllPassed() const;
    // No row is NOT CHECKED: for a run on a platform that must be able to make every check.
    [[nodiscard]] bool AllChecked() const;

  private:
    enum class Result { Pass, Fail, NotChecked };
    struct Row {
        std::string Name;
        Result Outcome = Result::Fail;
        std::chrono::milliseconds Time{0};
        std::string Detail;
    };
    std::string group_;
    std::string prefix_;
    std::vector<Row> rows_;
};

} // namespace kit
