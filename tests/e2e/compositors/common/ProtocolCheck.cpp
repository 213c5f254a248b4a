/*
 * Judges a client's WAYLAND_DEBUG log as plain text: an awk script rules on the log as a whole, a
 * regular expression counts single events, and a line filter keeps what is not log. The three
 * share no state.
 */
#include "ProtocolCheck.h"

#include "kit/Bounds.h"
#include "xharness/FindExecutable.h"
#include "xharness/Process.h"
#include "xharness/TempDir.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace compositor_e2e {

int EventsReceived(const std::string& log, const std::string& interface, const std::string& event,
                   const std::string& arguments) {
    const std::regex received(interface + R"(@[0-9]+\.)" + event + R"(\()" + arguments);
    return static_cast<int>(std::distance(std::sregex_iterator(log.begin(), log.end(), received),
                                          std::sregex_iterator()));
}

std::optional<std::string> ProtocolCheck::Verdict(const std::string& log,
                                                  std::string& failure) const {
    const xharness::TempDir scratch;
    // The temporary stream closes at the end of this statement, so the log is completely on disk
    // before awk opens it.
    std::ofstream(scratch / "client.log") << log;
    xharness::ProcessLaunch launch;
    launch.Path = xharness::FindExecutable("awk");
    launch.Args = {
        "-v",   "width=" + std::to_string(Width), "-v", "height=" + std::to_string(Height), "-f",
        Script, (scratch / "client.log").string()};
    xharness::Process awk(launch);
    const auto status = awk.WaitExit(kit::ExitBound);
    if (status && status->IsSuccess()) {
        return awk.StandardOutput();
    }
    failure = awk.StandardOutput() + awk.StandardError();
    return std::nullopt;
}

std::string BesideTheLog(const std::string& log) {
    std::istringstream lines(log);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // Empty lines are dropped too.
        if (!line.empty() && line.front() != '[') {
            kept += line + "\n";
        }
    }
    return kept.empty() ? "nothing beside its protocol log" : kept;
}

} // namespace compositor_e2e
