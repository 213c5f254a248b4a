// The grid of patterns 13 and 14 as the test window draws it: TForm1::DrawGrid on the form's
// own canvas, turned into rectangles for a target that only counts them.
#include "CountingTarget.h"
#include "FrmMainUnit1.h"
#include "MemoryApp.h"
#include "patterns/Patterns.h"

#include <benchmark/benchmark.h>

namespace {

void Report(benchmark::State& state, const bench::TCountingTarget& target) {
    const auto perPaint = [](long n) {
        return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
    };
    state.counters["rects"] = perPaint(target.Rects());
    state.counters["fills"] = perPaint(target.Fills());
}

void PaintGrid(benchmark::State& state, const forms::TSize screen, const forms::TRect& clip) {
    TMemoryApp app(screen);
    app.App().CreateForm(Form1);
    patterns::PatternIndex = 13;
    bench::TCountingTarget target(screen);
    for (auto _ : state) {
        Form1->Canvas->Bind(&target, clip);
        Form1->DrawGrid();
        Form1->Canvas->Unbind();
    }
    Report(state, target);
}

forms::TSize ScreenOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

// A full repaint, as after every colour change.
void BM_DrawGridWholeScreen(benchmark::State& state) {
    const forms::TSize screen = ScreenOf(state);
    PaintGrid(state, screen, {0, 0, screen.Width, screen.Height});
}

// An Expose of a small area in the middle: the canvas clips the whole grid to it.
void BM_DrawGridExposedPatch(benchmark::State& state) {
    const forms::TSize screen = ScreenOf(state);
    const int x = screen.Width / 2 - 128;
    const int y = screen.Height / 2 - 128;
    PaintGrid(state, screen, {x, y, x + 256, y + 256});
}

} // namespace

BENCHMARK(BM_DrawGridWholeScreen)
    ->Args({1920, 1080})
    ->Args({7680, 4320})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGridExposedPatch)
    ->Args({1920, 1080})
    ->Args({7680, 4320})
    ->Unit(benchmark::kMicrosecond);
