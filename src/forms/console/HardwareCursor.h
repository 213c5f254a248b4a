#pragma once

#include "forms/Rect.h"
#include "forms/console/DumbBuffer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace forms::console {

class TDisplay;

// The standard arrow from the cursor theme on the CRTC's cursor plane, where it has one.
// Without one there is no arrow: drawn into the frame it would change the pixels under test.
class THardwareCursor {
  public:
    THardwareCursor(const TDisplay& display, const std::string& theme, std::uint32_t size);
    THardwareCursor(const THardwareCursor&) = delete;
    THardwareCursor& operator=(const THardwareCursor&) = delete;
    ~THardwareCursor();

    // Shows the arrow with its hot spot at: first over the first frame, then again each time
    // the seat comes back.
    void Show(TPoint at);
    void MoveTo(TPoint at);

  private:
    int fd_;
    std::uint32_t crtc_;
    std::unique_ptr<TDumbBuffer> buffer_;
    TPoint hot_;
};

} // namespace forms::console
