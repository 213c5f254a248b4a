#pragma once

#include <stdexcept>
#include <string>

namespace forms {

// Base of every failure the form library reports to the user.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    [[nodiscard]] std::string Message() const { return what(); }
};

// Silent abort: the message loop swallows it without a word.
class EAbort : public Exception {
  public:
    EAbort() : Exception("Operation aborted") {}
};

// The window system cannot be reached or was lost; nothing can be shown any more.
class EWindowSystemError : public Exception {
  public:
    using Exception::Exception;
};

} // namespace forms
