/*
 * Builds what a benchmark needs to drive each program: the look of its first frame and a walk of
 * button presses, each with the look it must lead to. Looks are raw pixel values at the points
 * TProbePoints derives from the screen size, made with the screen's own pixel format. Floor and
 * Veskora use the same points and buttons, so their figures can be set side by side.
 */
#include "Subject.h"

#include "oracle/Patterns.h"
#include "oracle/Walk.h"

namespace bench {

namespace {

constexpr int RightButton = 3;
constexpr int LeftButton = 1;

TLook Solid(const std::string& name, const TProbePoints& p, std::uint32_t raw) {
    return {name, {{p.CellX, p.CellY, raw}}};
}

} // namespace

TLook PatternLook(int index, const TProbePoints& p, const xharness::PixelFormat& format) {
    const std::string name = "pattern " + std::to_string(index);
    // What must show, from the tests' own table rather than the program's.
    const auto background = format.FromRgb(oracle::Background(index));
    TLook look = Solid(name, p, background);
    // The cell's background alone could already match before any line is drawn, so a grid pattern
    // needs these further checks.
    if (oracle::HasGrid(index)) {
        // Complete means the last line drawn and the frame's bottom-right pixel are there too.
        const auto line = format.FromRgb(oracle::GridRgb(index));
        look.Name += " with its grid";
        look.Checks.push_back({p.CellX, p.LineY, line});
        look.Checks.push_back({p.Width - 1, p.Height - 1, line});
    }
    return look;
}

namespace {

// The last horizontal line before the frame's far edge.
int LastInnerLine(int height) {
    const auto rows = oracle::GridLines(height);
    // The last entry is the far edge itself, so the one before it is taken; with fewer than two
    // lines it falls back to 0.
    return rows.size() >= 2 ? rows[rows.size() - 2] : 0;
}

} // namespace

// On 1920 x 1080 the cell point is (120, 67) and the pointer (1080, 607), so the pointer stays off
// the probed cell.
TProbePoints::TProbePoints(int width, int height)
    : Width(width), Height(height), CellX(width / 16), CellY(height / 16),
      LineY(LastInnerLine(height)), PointerX(width / 2 + width / 16),
      PointerY(height / 2 + height / 16) {}

TSubject FloorSubject(const std::string& path, const TProbePoints& points,
                      const xharness::PixelFormat& format, int presses) {
    const TLook blue = Solid("blue", points, format.FromRgb({0, 0, 255}));
    const TLook red = Solid("red", points, format.FromRgb({255, 0, 0}));
    TSubject subject{"floor", path, blue, {}};
    for (int i = 0; i < presses; ++i) {
        // The first look is blue, so the walk starts towards red and every press changes the
        // screen: three presses give red, blue, red.
        const bool toRed = i % 2 == 0;
        subject.Walk.push_back(
            {toRed ? RightButton : LeftButton, toRed ? 1 : 0, toRed ? red : blue});
    }
    return subject;
}

TSubject VeskoraSubject(const std::string& path, const TProbePoints& points,
                        const xharness::PixelFormat& format, int presses) {
    TSubject subject{"veskora", path, PatternLook(0, points, format), {}};
    for (const auto& step : oracle::ThereAndBack(presses)) {
        subject.Walk.push_back({step.Press == oracle::Step::Forward ? RightButton : LeftButton,
                                step.Pattern, PatternLook(step.Pattern, points, format)});
    }
    return subject;
}

// One source for the root's colour, so that what is painted and what RootLook expects can agree.
std::uint32_t RootPixel(const xharness::PixelFormat& format) {
    return format.FromRgb({1, 2, 3});
}

TLook RootLook(const TProbePoints& points, const xharness::PixelFormat& format) {
    return Solid("the bare root window", points, RootPixel(format));
}

} // namespace bench
