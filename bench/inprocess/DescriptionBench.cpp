// The form-description reader on the test window's own description, as the program embeds it.
#include "FrmMainUnit1.h"
#include "forms/Application.h"
#include "forms/FormDescription.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ParseFormDescription(benchmark::State& state) {
    const std::string_view text = forms::FormDescriptionOf(TForm1::ClassName);
    for (auto _ : state) {
        auto description = forms::ParseFormDescription(text);
        benchmark::DoNotOptimize(description);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

} // namespace

BENCHMARK(BM_ParseFormDescription)->Unit(benchmark::kMicrosecond);
