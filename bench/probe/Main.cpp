// Press to new screen, exec to first frame, peak memory and idle cost of Veskora against the
// floor client, in Xvfb at each screen size; prints a markdown table.
#include "Measure.h"
#include "ProbeOptions.h"
#include "Report.h"

#include <exception>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    try {
        const auto options = probe::ParseProbeOptions({argv + 1, argv + argc});
        const std::string report = probe::MarkdownReport(probe::MeasureAll(options), options);
        std::cout << report;
        if (!options.Markdown.empty()) {
            std::ofstream(options.Markdown) << report;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "veskora_probe: " << e.what() << "\n";
        return 1;
    }
}
