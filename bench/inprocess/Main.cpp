// The in-process benchmarks. Besides Google Benchmark's own flags, --markdown=FILE writes the
// results as a markdown table.
#include "MarkdownReporter.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    constexpr std::string_view flag = "--markdown=";
    std::string markdown;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Taken out here because Google Benchmark would reject it as unrecognized. From
        // "--markdown=out.md" the rest, "out.md", is kept.
        if (arg.starts_with(flag)) {
            markdown = arg.substr(flag.size());
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    // Removes the flags it knows and lowers count, so whatever remains afterwards is an error.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    bench::TMarkdownReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The table is complete only after the run, as the reporter collects its lines while
    // benchmarks finish.
    if (!markdown.empty()) {
        std::ofstream(markdown) << reporter.Table();
    }
    return 0;
}
