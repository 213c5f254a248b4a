/*
 * Turns the measured figures into rows that set Veskora beside the floor, and adds a paragraph on
 * how they were taken. MarkdownReport collects the rows of each screen size in the order given,
 * then one row on memory growth, and hands them to the table functions. Nothing is measured here;
 * the only sums are the grid's cost and the growth in memory.
 */
#include "Report.h"

#include "RatioTable.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace probe {

namespace {

using bench::CountRow;
using bench::RatioRow;
using bench::TRow;

std::string SizeName(TScreenSize size) {
    return bench::ScreenName(size.Width, size.Height);
}

// Appends the rows of one screen size; the order of the calls is the order in the table. Rows
// about 13, 14 and the grid appear only when some press landed there: a short walk may not get
// that far, and the median of an empty set is 0, which would read like a real time.
void SizeRows(const TSizeFigures& f, const TProbeOptions& options, std::vector<TRow>& rows) {
    const std::string screen = SizeName(f.Size);
    const auto& fl = f.Floor;
    const auto& v = f.Veskora;
    rows.push_back(RatioRow("Press to new screen, median (ms)", screen, fl.Press.Median,
                            v.Press.Median, 1.3, 2));
    rows.push_back(
        RatioRow("Press to new screen, p90 (ms)", screen, fl.Press.P90, v.Press.P90, 0, 2));
    rows.push_back(
        RatioRow("Press to new screen, max (ms)", screen, fl.Press.Max, v.Press.Max, 0, 2));
    if (v.IntoGrid13.Count > 0) {
        rows.push_back(RatioRow("Press into 13, grid complete, median (ms) (floor: all presses)",
                                screen, fl.Press.Median, v.IntoGrid13.Median, 1.3, 2));
    }
    if (v.IntoGrid14.Count > 0) {
        rows.push_back(RatioRow("Press into 14, grid complete, median (ms) (floor: all presses)",
                                screen, fl.Press.Median, v.IntoGrid14.Median, 1.3, 2));
    }
    if (f.IntoGrid.Count > 0) {
        // The floor draws no grid; what the server itself spends on it is added to its press.
        const double gridCost = f.ServerFillAndGrid.Median - f.ServerFill.Median;
        rows.push_back(RatioRow("Server alone, at the probe's request: fill (floor column), fill "
                                "and grid (Veskora column), median (ms)",
                                screen, f.ServerFill.Median, f.ServerFillAndGrid.Median, 0, 2));
        // With 2 ms for the fill and 5 ms for fill and grid, the grid costs 3 ms, so a floor press
        // of 4 ms enters the comparison as 7 ms. It is a difference of two medians, not a median
        // of differences.
        rows.push_back(RatioRow("Press into 13 or 14 against the floor's press plus the server's "
                                "own cost of the grid, median (ms)",
                                screen, fl.Press.Median + gridCost, f.IntoGrid.Median, 1.3, 2));
    }
    // The label takes Veskora's count; the floor has as many values, since each run starts both
    // programs.
    rows.push_back(
        RatioRow("Exec to first frame, median of " + std::to_string(v.FirstFrame.Count) + " (ms)",
                 screen, fl.FirstFrame.Median, v.FirstFrame.Median, 2.0, 2));
    rows.push_back(RatioRow("Peak RSS after the walk (kB)", screen,
                            static_cast<double>(fl.PeakRssKb), static_cast<double>(v.PeakRssKb),
                            2.0, 0));
    const std::string idle = " over " + std::to_string(options.IdleSeconds) + " s idle";
    rows.push_back(CountRow("CPU ticks" + idle, screen, fl.IdleTicks, v.IdleTicks, 0));
    rows.push_back(
        CountRow("Wake-ups (context switches)" + idle, screen, fl.IdleSwitches, v.IdleSwitches, 2));
}

// Nothing of Veskora's may grow with the monitor: its peak RSS at the largest screen against
// the smallest, allowing 5% for what the C library and the kernel round up.
TRow GrowthRow(const std::vector<TSizeFigures>& figures) {
    // Compared by area, so the order in which the sizes were asked for does not matter. The list
    // must not be empty, because both iterators are dereferenced below.
    const auto [smallest, largest] = std::minmax_element(
        figures.begin(), figures.end(), [](const TSizeFigures& a, const TSizeFigures& b) {
            return static_cast<long>(a.Size.Width) * a.Size.Height <
                   static_cast<long>(b.Size.Width) * b.Size.Height;
        });
    const long floorGrowth = largest->Floor.PeakRssKb - smallest->Floor.PeakRssKb;
    const long growth = largest->Veskora.PeakRssKb - smallest->Veskora.PeakRssKb;
    // The last argument is the 5%: a smallest peak of 4000 kB gives 4000 / 20 = 200 kB, with any
    // fraction cut off.
    TRow row = CountRow("Peak RSS growth, largest screen against smallest (kB)",
                        SizeName(smallest->Size) + " → " + SizeName(largest->Size), floorGrowth,
                        growth, smallest->Veskora.PeakRssKb / 20);
    // Worded as the rule, because the limit in kB differs from run to run.
    row.Target = "≤ 5% of the smallest";
    return row;
}

} // namespace

std::string MarkdownReport(const std::vector<TSizeFigures>& figures, const TProbeOptions& options) {
    std::vector<TRow> rows;
    for (const auto& f : figures) {
        SizeRows(f, options, rows);
    }
    // With a single size, smallest and largest would be the same entry and the growth 0 whatever
    // the program did.
    if (figures.size() > 1) {
        rows.push_back(GrowthRow(figures));
    }
    std::ostringstream out;
    out << bench::TableHead() << bench::TableRows(rows) << "\n"
        << options.Presses << " presses a screen size, alternating right and left for the "
        << "floor, for Veskora right from pattern 0 to 14 and back so that every press changes the "
        << "colour; a press counts until one pixel shows the new colour (on 13 and 14 also the "
        << "last grid line and the frame's bottom-right pixel). Exec to first frame runs from "
        << "just before fork until pattern 0's blue is on screen. The floor draws no grid: for "
        << "the server-alone rows the probe itself has the floor's server fill a window of the "
        << "screen's size, with and without the grid's rectangles in the same write, and the "
        << "difference, the server's own cost of the grid, is added to the floor's press.\n";
    return out.str();
}

} // namespace probe
