#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace wine {

// A check that saw the wrong thing, with what it saw.
struct CheckFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void Expect(bool holds, const std::string& what) {
    if (!holds) {
        throw CheckFailed(what);
    }
}

// Runs checks one after another, each timed and caught: one line per check as it ends.
class CheckRunner {
  public:
    explicit CheckRunner(std::string suite) : suite_(std::move(suite)) {}

    void Run(const std::string& name, const std::function<void()>& check);
    [[nodiscard]] int Failures() const { return failures_; }
    [[nodiscard]] const std::string& Suite() const { return suite_; }

  private:
    std::string suite_;
    int failures_ = 0;
};

} // namespace wine
