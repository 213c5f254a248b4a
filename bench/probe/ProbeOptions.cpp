/*
 * Turns the command line into TProbeOptions, throwing on what it cannot read. Arguments are
 * applied from left to right over the defaults, so a later option overrides an earlier one. The
 * two program paths are checked last, once all arguments have been seen.
 */
#include "ProbeOptions.h"

#include <sstream>
#include <stdexcept>

namespace probe {

namespace {

int Count(const std::string& text, const std::string& name) {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    // stoi stops at the first character that is no digit: for "12ms" used is 2 of 4, and the text
    // is refused. Text with no number at all makes stoi itself throw.
    if (used != text.size() || value < 0) {
        throw std::invalid_argument(name + " wants a count, not \"" + text + "\"");
    }
    return value;
}

std::vector<TScreenSize> Sizes(const std::string& text) {
    std::vector<TScreenSize> sizes;
    std::istringstream list(text);
    std::string item;
    // An empty item between two commas has no x and throws; an empty text gives no item and is
    // caught after the loop.
    while (std::getline(list, item, ',')) {
        const auto x = item.find('x');
        if (x == std::string::npos) {
            throw std::invalid_argument("a size is WIDTHxHEIGHT, not \"" + item + "\"");
        }
        const TScreenSize size{Count(item.substr(0, x), "--sizes"),
                               Count(item.substr(x + 1), "--sizes")};
        // The grid checks look at sixteenths of the screen.
        if (size.Width < 64 || size.Height < 64) {
            throw std::invalid_argument("a screen of at least 64x64 is needed, not " + item);
        }
        sizes.push_back(size);
    }
    if (sizes.empty()) {
        throw std::invalid_argument("--sizes names no size");
    }
    return sizes;
}

} // namespace

TProbeOptions ParseProbeOptions(const std::vector<std::string>& args) {
    TProbeOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Takes no value, so it is handled before the check for one. It overwrites four settings:
        // "--presses 9 --smoke" presses 3 times, "--smoke --presses 9" presses 9 times.
        if (name == "--smoke") {
            options.Sizes = {{1024, 768}};
            options.Presses = 3;
            options.FirstFrameRuns = 1;
            options.IdleSeconds = 1;
            continue;
        }
        if (i + 1 >= args.size()) {
            throw std::invalid_argument("unknown or incomplete option " + name);
        }
        const std::string& value = args[++i];
        if (name == "--veskora") {
            options.Veskora = value;
        } else if (name == "--floor") {
            options.Floor = value;
        } else if (name == "--markdown") {
            options.Markdown = value;
        } else if (name == "--sizes") {
            options.Sizes = Sizes(value);
        } else if (name == "--presses") {
            options.Presses = Count(value, name);
        } else if (name == "--first-frame-runs") {
            options.FirstFrameRuns = Count(value, name);
        } else if (name == "--idle-seconds") {
            options.IdleSeconds = Count(value, name);
        } else {
            throw std::invalid_argument("unknown option " + name);
        }
    }
    if (options.Veskora.empty() || options.Floor.empty()) {
        throw std::invalid_argument("both --veskora and --floor are needed");
    }
    return options;
}

} // namespace probe
