#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace driver {

// A check that saw the wrong thing, with what it saw.
struct TCheckFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A fact this Windows cannot show (Wine has no task bar, for one), with the reason.
struct TNotChecked : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void Expect(bool holds, const std::string& what) {
    if (!holds) {
        throw TCheckFailed(what);
    }
}

// Runs the checks one after another: one line each as it ends, "PASS", "FAIL" with what was
// seen, or "NOT CHECKED:" with the reason.
class TReport {
  public:
    void Run(const std::string& name, const std::function<void()>& check);
    [[nodiscard]] int Failures() const { return failures_; }
    [[nodiscard]] int NotChecked() const { return notChecked_; }

  private:
    int failures_ = 0;
    int notChecked_ = 0;
};

} // namespace driver
