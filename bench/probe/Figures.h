#pragma once

#include "ProbeOptions.h"
#include "Summary.h"

namespace probe {

// Everything measured of one program at one screen size.
struct TProgramFigures {
    bench::TSummary Press;      // every press of the walk
    bench::TSummary IntoGrid13; // presses that land on 13, until its grid is complete
    bench::TSummary IntoGrid14; // and on 14
    bench::TSummary FirstFrame; // exec to first frame, one value a run
    long PeakRssKb = 0;         // after the walk
    long IdleTicks = 0;
    long IdleSwitches = 0;
};

struct TSizeFigures {
    TScreenSize Size;
    TProgramFigures Floor;
    TProgramFigures Veskora;
    bench::TSummary ServerFill; // the server alone filling the screen, at the probe's request
    bench::TSummary ServerFillAndGrid; // and filling it and drawing the grid
    bench::TSummary IntoGrid;          // Veskora's presses into 13 and 14 together
};

} // namespace probe
