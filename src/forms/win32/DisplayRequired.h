#pragma once

namespace forms::win32 {

// Keeps the display on while a form is on the screen: the screen saver, the display's sleep and
// the lock that follows them all wait while the thread says the display is required. Minimized
// or hidden, and at the end, it lets go; Windows also lets go when the thread ends.
class TDisplayRequired {
  public:
    TDisplayRequired() = default;
    TDisplayRequired(const TDisplayRequired&) = delete;
    TDisplayRequired& operator=(const TDisplayRequired&) = delete;
    ~TDisplayRequired() { Follow(false); }

    // Called from the thread that shows the forms, whenever one may have changed.
    void Follow(bool shown);

  private:
    bool held_ = false;
};

} // namespace forms::win32
