#pragma once

#include <string>

namespace forms::x11 {

// Catches what is written to standard error while it lives. libxcb writes the server's refusal
// ("Authorization required, ...") straight to descriptor 2; caught, it becomes part of our own
// single line instead.
class TStderrCapture {
  public:
    TStderrCapture();
    TStderrCapture(const TStderrCapture&) = delete;
    TStderrCapture& operator=(const TStderrCapture&) = delete;
    ~TStderrCapture();

    // Restores standard error and returns what was written, on one line, trimmed.
    [[nodiscard]] std::string Finish();

  private:
    int saved_ = -1;
    int read_ = -1;
};

} // namespace forms::x11
