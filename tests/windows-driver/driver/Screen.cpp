/*
 * Reads the primary monitor back as pixels and compares them with the expected screen. Capture
 * copies the screen DC into a bitmap of its own and turns that into 0x00RRGGBB words; RgbWords
 * gives the expected screen the same coding, so that the two can be compared. WaitForScreen
 * repeats the capture until they match or the bound has passed.
 */
#include "Screen.h"

#include "Report.h"
#include "Wait.h"
#include "oracle/ExpectedScreen.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace driver {

namespace {

// GetDIBits' 32-bit BI_RGB words.
oracle::PixelCoding RgbWords() {
    // rgb(255, 128, 0) becomes 0x00FF8000, and the second function turns that word back into text
    // for messages.
    return {[](oracle::Rgb rgb) {
                return static_cast<std::uint32_t>(rgb.R) << 16U |
                       static_cast<std::uint32_t>(rgb.G) << 8U | rgb.B;
            },
            [](std::uint32_t word) {
                std::array<char, 32> text{};
                std::snprintf(text.data(), text.size(), "rgb(%u, %u, %u)", (word >> 16U) & 0xFFU,
                              (word >> 8U) & 0xFFU, word & 0xFFU);
                return std::string(text.data());
            }};
}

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
    // The point (0, 0) belongs to the primary monitor by definition.
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    Expect(GetMonitorInfoW(primary, &info) != FALSE, "GetMonitorInfoW failed");
    return info.rcMonitor;
}

TPixels Capture(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const TScreenBitmap target(width, height);
    Expect(target.IsValid(), "no bitmap of the screen DC");
    const HGDIOBJ old = SelectObject(target.Memory(), target.Bitmap());
    // CAPTUREBLT: layered windows too, everything the user sees.
    const BOOL copied = BitBlt(target.Memory(), 0, 0, width, height, target.Screen(), area.left,
                               area.top, SRCCOPY | CAPTUREBLT);
    // GetDIBits wants the bitmap out of every DC.
    SelectObject(target.Memory(), old);
    // Checked only now, so that a throw too leaves the bitmap deselected for DeleteObject.
    Expect(copied != FALSE, "BitBlt from the screen DC failed");

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    TPixels pixels{width, height, {}};
    // Rows of 32-bit pixels need no padding, so width times height words hold them all.
    pixels.Words.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    Expect(GetDIBits(target.Screen(), target.Bitmap(), 0, static_cast<UINT>(height),
                     pixels.Words.data(), &info, DIB_RGB_COLORS) == height,
           "GetDIBits failed");
    // The fourth byte of a 32-bit BI_RGB pixel is not colour.
    for (auto& word : pixels.Words) {
        word &= 0x00FFFFFFU;
    }
    return pixels;
}

void WaitForScreen(int screen, const RECT& monitor, std::chrono::milliseconds bound) {
    const oracle::ExpectedScreen expected(screen, monitor.right - monitor.left,
                                          monitor.bottom - monitor.top, RgbWords());
    // Keeps the last capture's difference for the message; empty once a capture matches.
    std::optional<std::string> mismatch;
    const bool shown = WaitUntil(
        [&] {
            const TPixels seen = Capture(monitor);
            mismatch = expected.Mismatch(seen.Width, seen.Height, seen.Words);
            return !mismatch;
        },
        bound);
    Expect(shown, "screen " + std::to_string(screen) + " not shown within " +
                      std::to_string(bound.count()) + " ms: " + mismatch.value_or(""));
}

} // namespace driver
