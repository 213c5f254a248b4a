#pragma once

#include <string>
#include <vector>

namespace probe {

struct TScreenSize {
    int Width = 0;
    int Height = 0;
};

// What one run of the probe measures; the defaults are the full benchmark.
struct TProbeOptions {
    std::string Veskora;
    std::string Floor;
    std::string Markdown; // where the table goes besides standard output; empty for nowhere
    std::vector<TScreenSize> Sizes{{1920, 1080}, {3840, 2160}, {7680, 4320}};
    int Presses = 200;
    int FirstFrameRuns = 20;
    int IdleSeconds = 10;
};

// Reads "--veskora PATH --floor PATH [--markdown FILE] [--sizes WxH,...] [--presses N]
// [--first-frame-runs N] [--idle-seconds N] [--smoke]"; --smoke is a short run that only
// proves the probe still works. Throws std::invalid_argument on anything else.
[[nodiscard]] TProbeOptions ParseProbeOptions(const std::vector<std::string>& args);

} // namespace probe
