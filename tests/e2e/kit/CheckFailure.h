#pragma once

#include <stdexcept>
#include <string>

namespace kit {

// A check that did not hold; the message says what was seen instead.
class CheckFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline void Expect(bool condition, const std::string& whatWasSeen) {
    if (!condition) {
        throw CheckFailure(whatWasSeen);
    }
}

} // namespace kit
