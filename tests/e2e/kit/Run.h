#pragma once

#include "kit/Bounds.h"
#include "kit/Driver.h"
#include "oracle/ExpectedScreen.h"
#include "oracle/Patterns.h"
#include "xharness/Image.h"
#include "xharness/PixelFormat.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace kit {

// Which way a button steps, by the tests' own rule: right forward, left back, every other
// button nowhere.
[[nodiscard]] oracle::Step StepOf(Button button);
// Its name as QEMU's InputButton spells it ("left", "side", "wheel-up"), which the guest's,
// the browser's and the virtual pointer's input take as it stands.
[[nodiscard]] const char* NameOf(Button button);

// The oracle's pixel coding for pixels in an X visual's or a screenshot's format.
[[nodiscard]] oracle::PixelCoding CodingOf(const xharness::PixelFormat& format);
// Nothing when image shows exactly that picture; else where and what it saw.
[[nodiscard]] std::optional<std::string> Mismatch(const oracle::ExpectedScreen& expected,
                                                  const xharness::Image& image);

// One start of the program through a back-end's driver, with the oracle's model of the
// pattern it must show kept alongside: every press moves the model by the tests' own rule,
// and ExpectPattern compares the whole screen with the model's picture.
class Run {
  public:
    explicit Run(Backend& backend, Program program = Program::Veskora);
    // A driver a platform's own checks made themselves.
    explicit Run(std::unique_ptr<Driver> driver);

    [[nodiscard]] Driver& Drive() { return *driver_; }
    [[nodiscard]] int Pattern() const { return pattern_; }
    // For a step the program made that no press explains (none, so far).
    void SetPattern(int pattern) { pattern_ = pattern; }

    // Waits for the first frame (the model's pattern, exact) and then until input reaches
    // the program: what every check does before its first act, as a person waits for the
    // screen before pressing.
    void AwaitStart();

    void Press(Button button);
    void DoubleClick(Button button);
    // Right or left presses until the model is on pattern, then ExpectPattern.
    void StepTo(int pattern);

    // Waits until the screen shows exactly the model's pattern; throws with the difference.
    // Returns what it saw, e.g. "pattern 3 exact on 900x650".
    std::string ExpectPattern(std::chrono::milliseconds bound = StateBound);
    // Throws when the program has ended; after says after what.
    void ExpectRunning(const std::string& after);
    // Throws unless the program ends within bound with status code.
    void ExpectEnd(int code, const std::string& after, std::chrono::milliseconds bound = ExitBound);

  private:
    std::unique_ptr<Driver> driver_;
    int pattern_ = 0;
};

} // namespace kit
