/*
 * Samples a process's CPU time, context switches and peak memory from the text the kernel offers
 * under /proc. SampleProcess picks three lines from status and takes the ticks from stat. Ticks
 * and switches count from the start of the process, so the cost of a span is the difference of two
 * samples.
 */
#include "ProcessSample.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace probe {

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

long StatusField(const std::string& status, const std::string& name) {
    // The newline keeps voluntary_ctxt_switches from matching inside nonvoluntary_ctxt_switches.
    // It and the colon are the 2 added below; stol then skips blanks and stops at a unit such as
    // kB.
    const auto at = status.find("\n" + name + ":");
    if (at == std::string::npos) {
        throw std::runtime_error("/proc status has no " + name);
    }
    return std::stol(status.substr(at + name.size() + 2));
}

// Fields 14 and 15 of stat, counted after the command name, which may hold spaces.
long CpuTicks(const std::string& stat) {
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    // The text starts at field 3, the state, so eleven fields are dropped and utime is read next.
    for (int i = 3; i < 14; ++i) {
        fields >> field;
    }
    long utime = 0;
    long stime = 0;
    fields >> utime >> stime;
    return utime + stime;
}

} // namespace

TProcessSample SampleProcess(pid_t pid) {
    const std::string status = ReadProc(pid, "status");
    TProcessSample sample;
    sample.CpuTicks = CpuTicks(ReadProc(pid, "stat"));
    sample.Switches = StatusField(status, "voluntary_ctxt_switches") +
                      StatusField(status, "nonvoluntary_ctxt_switches");
    sample.PeakRssKb = StatusField(status, "VmHWM");
    return sample;
}

} // namespace probe
