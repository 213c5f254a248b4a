#include "ProcessSample.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

std::string ReadProc(pid_t pid, const char* file) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    if (!in) {
        throw std::runtime_error("process " + std::to_string(pid) + " is gone");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A field of status by its name; never the first line, which is the command's name.
long StatusField(const std::string& status, const std::string& name) {
    const auto at = status.find("\n" + name + ":");
    if (at == std::string::npos) {
        throw std::runtime_error("/proc status has no " + name);
    }
    return std::stol(status.substr(at + name.size() + 2));
}

// Fields 14 and 15 of stat, counted after the command name, which may hold spaces and
// parentheses of its own.
long CpuTicks(const std::string& stat) {
    const auto end = stat.rfind(')');
    if (end == std::string::npos) {
        throw std::runtime_error("/proc stat has no command name");
    }
    std::istringstream fields(stat.substr(end + 1));
    std::string field;
    for (int i = 3; i < 14; ++i) {
        fields >> field;
    }
    long utime = 0;
    long stime = 0;
    if (!(fields >> utime >> stime)) {
        throw std::runtime_error("/proc stat is cut short");
    }
    return utime + stime;
}

} // namespace

TProcessSample ParseProcessSample(const std::string& stat, const std::string& status) {
    TProcessSample sample;
    sample.CpuTicks = CpuTicks(stat);
    sample.Switches = StatusField(status, "voluntary_ctxt_switches") +
                      StatusField(status, "nonvoluntary_ctxt_switches");
    sample.PeakRssKb = StatusField(status, "VmHWM");
    sample.RssKb = StatusField(status, "VmRSS");
    return sample;
}

TProcessSample SampleProcess(pid_t pid) {
    const std::string status = ReadProc(pid, "status");
    return ParseProcessSample(ReadProc(pid, "stat"), status);
}

} // namespace bench
