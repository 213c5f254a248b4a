#pragma once

#include "Look.h"

#include <string>
#include <vector>
#include <xharness/PixelFormat.h>

namespace bench {

// One press of a walk: the button and what the screen must show afterwards. Screen is the
// position the program is on after the press.
struct TStep {
    int Button = 0; // X button number (1 left, 3 right), as every benchmark's input takes it
    int Screen = 0;
    TLook Look;
};

// A program the probe measures: where it is, its first frame and the presses to walk.
struct TSubject {
    std::string Name;
    std::string Path;
    TLook First;
    std::vector<TStep> Walk;
};

// Where on a screen of width x height the probe looks.
struct TProbePoints {
    explicit TProbePoints(int width, int height);
    int Width;
    int Height;
    int CellX, CellY;       // inside the first grid cell, on no line
    int LineY;              // the last horizontal grid line, at CellX
    int PointerX, PointerY; // in a cell too, away from everything the probe reads
};

// What Veskora's pattern index must look like on screen.
[[nodiscard]] TLook PatternLook(int index, const TProbePoints& points,
                                const xharness::PixelFormat& format);

// The floor client: blue, then red and blue again on every press, right and left by turns.
[[nodiscard]] TSubject FloorSubject(const std::string& path, const TProbePoints& points,
                                    const xharness::PixelFormat& format, int presses);

// Veskora: pattern 0 first, then the oracle's walk there and back (every press changes the
// colour, and the walk passes every screen, the two grid screens included).
[[nodiscard]] TSubject VeskoraSubject(const std::string& path, const TProbePoints& points,
                                      const xharness::PixelFormat& format, int presses);

// The root window's own colour between runs: none of the programs ever shows it.
[[nodiscard]] TLook RootLook(const TProbePoints& points, const xharness::PixelFormat& format);
[[nodiscard]] std::uint32_t RootPixel(const xharness::PixelFormat& format);

} // namespace bench
