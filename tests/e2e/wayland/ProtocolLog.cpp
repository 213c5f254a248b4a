/*
 * Turns the text of a WAYLAND_DEBUG log into timings and facts about how a client starts to draw.
 * Each public function parses the whole log anew into messages, in log order, and skips the lines
 * that are not messages.
 */
#include "ProtocolLog.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace wayland_e2e {

namespace {

// 2 to the power of 32 microseconds is about 71.6 minutes; a longer interval comes out short by
// whole wraps.
constexpr double Wrap = 4294967296.0;

// One line of the log: "[stamp]  -> wl_surface@7.commit()" for a request the client sent,
// "[stamp] wl_pointer@5.button(12, 345, 273, 1)" for an event it received.
struct Message {
    double StampUs = 0;
    bool Sent = false;
    std::string Interface;
    std::string Name;
    std::string Args;
};

std::optional<Message> Parse(const std::string& line) {
    const auto close = line.find(']');
    const auto at = line.find('@', close == std::string::npos ? 0 : close);
    const auto dot = line.find('.', at == std::string::npos ? 0 : at);
    const auto open = line.find('(', dot == std::string::npos ? 0 : dot);
    // The last parenthesis of the line, so that any inside the arguments stay in Args.
    const auto end = line.rfind(')');
    if (line.empty() || line.front() != '[' || close == std::string::npos ||
        at == std::string::npos || dot == std::string::npos || open == std::string::npos ||
        end == std::string::npos || end < open) {
        return std::nullopt;
    }
    Message message;
    try {
        // The stamp is in milliseconds. stod skips padding before the number and throws when there
        // is none, which drops the line.
        message.StampUs = std::stod(line.substr(1, close - 1)) * 1000.0;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    auto begin = line.find_last_of(" >", at);
    begin = begin == std::string::npos ? close + 1 : begin + 1;
    // With no arrow, find gives npos, which is larger than any position, so the message counts as
    // received.
    message.Sent = line.find("-> ", close) < at;
    message.Interface = line.substr(begin, at - begin);
    message.Name = line.substr(dot + 1, open - dot - 1);
    message.Args = line.substr(open + 1, end - open - 1);
    return message;
}

std::vector<Message> Messages(const std::string& log) {
    std::vector<Message> messages;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (auto message = Parse(line)) {
            messages.push_back(std::move(*message));
        }
    }
    return messages;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// fmod keeps the sign of the difference, which is negative when the clock wrapped in between: from
// 4294967000 to 1000 is -4294966000, plus Wrap 1296 us, so 1.296 ms.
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
    // Cuts the full system time down to the range of the log's stamps, so that the two can be
    // subtracted.
    const auto execUs = std::fmod(
        static_cast<double>(
            std::chrono::duration_cast<std::chrono::microseconds>(exec.time_since_epoch()).count()),
        Wrap);
    ProtocolFigures figures;
    double press = -1; // none while negative
    double total = 0;
    for (const auto& message : Messages(log)) {
        if (message.Sent && message.Interface == "wl_surface" && message.Name == "commit") {
            if (!figures.ExecToFirstCommitMs) {
                figures.ExecToFirstCommitMs = MsBetween(execUs, message.StampUs);
            }
            // Only the first commit after a press is timed, as press is cleared below. A second
            // press before any commit replaces the first, and the pair counts once.
            if (press >= 0) {
                const double ms = MsBetween(press, message.StampUs);
                ++figures.Presses;
                total += ms;
                figures.WorstPressToCommitMs = std::max(figures.WorstPressToCommitMs, ms);
                press = -1;
            }
        } else if (!message.Sent && message.Interface == "wl_pointer" && message.Name == "button" &&
                   EndsWith(message.Args, ", 273, 1")) {
            press = message.StampUs; // BTN_RIGHT pressed
        }
    }
    if (figures.Presses > 0) {
        figures.AveragePressToCommitMs = total / figures.Presses;
    }
    return figures;
}

std::string FirstBufferSteps(const std::string& log) {
    std::string steps;
    int found = 0;
    for (const auto& message : Messages(log)) {
        // An attach counts only when its first argument is a buffer; one that takes the buffer
        // away is passed over.
        const bool step =
            message.Sent &&
            ((message.Interface == "xdg_surface" && message.Name == "ack_configure") ||
             (message.Interface == "wl_shm_pool" && message.Name == "create_buffer") ||
             (message.Interface == "wl_surface" && message.Name == "attach" &&
              message.Args.rfind("wl_buffer", 0) == 0));
        if (step && found++ < 3) {
            steps += (steps.empty() ? "" : " ") + message.Interface + "." + message.Name;
        }
    }
    return steps;
}

bool FirstBufferIsStretchedPixel(const std::string& log) {
    for (const auto& message : Messages(log)) {
        // The first create_buffer decides alone. Offset 0 and the comma after the height are part
        // of the match, so a height of 30 does not pass for 3.
        if (message.Sent && message.Interface == "wl_shm_pool" && message.Name == "create_buffer") {
            // new id, offset, width, height, stride, format
            return message.Args.find(", 0, 3, 3,") != std::string::npos;
        }
    }
    return false;
}

} // namespace wayland_e2e
