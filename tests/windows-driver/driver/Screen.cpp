#include "Screen.h"

#include "kit/CheckFailure.h"

namespace driver {

namespace {

// The screen DC and what is made from it, released in reverse order.
class TScreenBitmap {
  public:
    // The members are initialised in the order they are declared, and screen_ has to come first.
    // The bitmap is made from screen_ because a new memory DC holds a monochrome bitmap and would
    // give a monochrome one.
    TScreenBitmap(int width, int height)
        : screen_(GetDC(nullptr)), memory_(CreateCompatibleDC(screen_)),
          bitmap_(CreateCompatibleBitmap(screen_, width, height)) {}
    // A copy would release the same handles twice.
    TScreenBitmap(const TScreenBitmap&) = delete;
    TScreenBitmap& operator=(const TScreenBitmap&) = delete;
    ~TScreenBitmap() {
        DeleteObject(bitmap_);
        DeleteDC(memory_);
        ReleaseDC(nullptr, screen_);
    }
    // The constructor does not throw on a failed call, so callers ask here before they use a
    // handle.
    [[nodiscard]] bool IsValid() const {
        return screen_ != nullptr && memory_ != nullptr && bitmap_ != nullptr;
    }
    [[nodiscard]] HDC Screen() const { return screen_; }
    [[nodiscard]] HDC Memory() const { return memory_; }
    [[nodiscard]] HBITMAP Bitmap() const { return bitmap_; }

  private:
    HDC screen_;
    HDC memory_;
    HBITMAP bitmap_;
};

} // namespace

RECT PrimaryMonitor() {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    kit::Expect(GetMonitorInfoW(primary, &info) != FALSE, "GetMonitorInfoW failed");
    return info.rcMonitor;
}

xharness::Image Capture(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const TScreenBitmap target(width, height);
    kit::Expect(target.IsValid(), "no bitmap of the screen DC");
    const HGDIOBJ old = SelectObject(target.Memory(), target.Bitmap());
    // CAPTUREBLT: layered windows too, everything the user sees.
    const BOOL copied = BitBlt(target.Memory(), 0, 0, width, height, target.Screen(), area.left,
                               area.top, SRCCOPY | CAPTUREBLT);
    // GetDIBits wants the bitmap out of every DC.
    SelectObject(target.Memory(), old);
    kit::Expect(copied != FALSE, "BitBlt from the screen DC failed");

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // 32-bit BI_RGB words are 0x00RRGGBB, as every image of the tests.
    xharness::Image pixels{{area.left, area.top, width, height}, xharness::Rgb888Format(), {}};
    pixels.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    kit::Expect(GetDIBits(target.Screen(), target.Bitmap(), 0, static_cast<UINT>(height),
                          pixels.Pixels.data(), &info, DIB_RGB_COLORS) == height,
                "GetDIBits failed");
    // The fourth byte of a 32-bit BI_RGB pixel is not colour.
    for (auto& word : pixels.Pixels) {
        word &= 0x00FFFFFFU;
    }
    return pixels;
}

} // namespace driver
