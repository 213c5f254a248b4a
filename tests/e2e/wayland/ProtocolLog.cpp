#include "ProtocolLog.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

namespace wayland_e2e {

namespace {

constexpr double Wrap = 4294967296.0;

// The stamp of "[1234567.890] ..." in microseconds.
std::optional<double> StampOf(const std::string& line) {
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    const auto end = line.find(']');
    if (end == std::string::npos) {
        return std::nullopt;
    }
    try {
        return std::stod(line.substr(1, end - 1)) * 1000.0;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

double MsBetween(double fromUs, double toUs) {
    double d = std::fmod(toUs - fromUs, Wrap);
    if (d < 0) {
        d += Wrap;
    }
    return d / 1000.0;
}

} // namespace

ProtocolFigures ReadProtocolFigures(const std::string& log,
                                    std::chrono::system_clock::time_point exec) {
    const auto execUs = std::fmod(
        static_cast<double>(
            std::chrono::duration_cast<std::chrono::microseconds>(exec.time_since_epoch()).count()),
        Wrap);
    static const std::regex commit(R"(-> wl_surface@[0-9]+\.commit\(\))");
    static const std::regex rightPress(R"(wl_pointer@[0-9]+\.button\([0-9]+, [0-9]+, 273, 1\))");
    ProtocolFigures figures;
    double press = -1; // none while negative
    double total = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const auto stamp = StampOf(line);
        if (!stamp) {
            continue;
        }
        if (std::regex_search(line, commit)) {
            if (!figures.ExecToFirstCommitMs) {
                figures.ExecToFirstCommitMs = MsBetween(execUs, *stamp);
            }
            if (press >= 0) {
                const double ms = MsBetween(press, *stamp);
                ++figures.Presses;
                total += ms;
                figures.WorstPressToCommitMs = std::max(figures.WorstPressToCommitMs, ms);
                press = -1;
            }
        } else if (std::regex_search(line, rightPress)) {
            press = *stamp;
        }
    }
    if (figures.Presses > 0) {
        figures.AveragePressToCommitMs = total / figures.Presses;
    }
    return figures;
}

std::string FirstBufferSteps(const std::string& log) {
    static const std::regex step(R"(-> (xdg_surface|wl_surface|wl_shm_pool)@[0-9]+\.)"
                                 R"((ack_configure|attach\(wl_buffer|create_buffer))");
    std::string steps;
    int found = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), step);
         it != std::sregex_iterator() && found < 3; ++it, ++found) {
        std::string name = (*it)[2].str();
        name.resize(std::min(name.size(), name.find('(')));
        steps += (steps.empty() ? "" : " ") + (*it)[1].str() + "." + name;
    }
    return steps;
}

bool FirstBufferIsStretchedPixel(const std::string& log) {
    static const std::regex first(
        R"(create_buffer\(new id wl_buffer@[0-9]+, 0, ([0-9]+), ([0-9]+),)");
    std::smatch match;
    return std::regex_search(log, match, first) && match[1] == "3" && match[2] == "3";
}

} // namespace wayland_e2e
