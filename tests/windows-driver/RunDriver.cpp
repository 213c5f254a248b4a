// Runs the Windows driver (driver/) under Wine, on an Xvfb of its own with openbox as a user's
// desktop, and passes its lines and its verdict on: status 0 when every check it could make
// passed. What Wine cannot show, the driver reports as NOT CHECKED. With --all-checked, as the
// hosted Windows job runs it, it proves that those rows fail the run and nothing else does. On a
// broken copy of the program it proves instead that the driver's checks catch the fault.
#include "Wine.h"
#include "xharness/Desktop.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The whole run: two starts, fifteen screens read back, the waits for each; generous.
constexpr std::chrono::milliseconds DriverBound{300000};

// Wine maps the Unix root as Z:.
std::string WindowsPath(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

int Usage() {
    std::fprintf(stderr, "usage: veskora_run_windows_driver --prefix DIR --driver EXE "
                         "--program EXE [--all-checked [--not-checked CHECK]...] "
                         "[--expect-failing CHECK]...\n");
    return 2;
}

// The driver's own row for a run with --all-checked that left a check NOT CHECKED.
constexpr const char* AllCheckedRow = "--all-checked: every check made";

// The rows of the driver's output of one outcome, as the kit's check table prints each as it
// goes ("  FAIL name", "  NOT CHECKED: name: reason"), without that word; a FAIL joined to the
// "saw:" line below it.
std::vector<std::string> RowsOf(const std::string& output, const std::string& outcome) {
    std::vector<std::string> rows;
    std::istringstream lines(output);
    bool failing = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(outcome, 0) == 0) {
            rows.push_back(line.substr(outcome.size()));
            failing = outcome == "  FAIL ";
        } else if (failing && line.rfind("    saw: ", 0) == 0) {
            rows.back() += " " + line.substr(4);
        } else {
            failing = false;
        }
    }
    return rows;
}

bool AnyHolds(const std::vector<std::string>& rows, const std::string& part) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return row.find(part) != std::string::npos; });
}

bool Report(bool holds, const std::string& fact) {
    std::printf("%s  %s\n", holds ? "PASS" : "FAIL", fact.c_str());
    return holds;
}

// A broken copy: the driver fails, by each check named in part (of its name or what it saw).
bool Caught(const xharness::ExitStatus& status, const std::string& output,
            const std::vector<std::string>& expectFailing) {
    const auto failed = RowsOf(output, "  FAIL ");
    bool caught = status.Exited && status.Code == 1;
    for (const std::string& check : expectFailing) {
        caught =
            Report(AnyHolds(failed, check), "the broken copy fails \"" + check + "\"") && caught;
    }
    return caught;
}

// With --all-checked: status 1, every row PASS but the NOT CHECKED ones named (each of those
// left NOT CHECKED, no other) and the driver's own row that they fail the run.
bool OnlyNotCheckedFails(const xharness::ExitStatus& status, const std::string& output,
                         const std::vector<std::string>& notChecked) {
    const auto failed = RowsOf(output, "  FAIL ");
    const auto unchecked = RowsOf(output, "  NOT CHECKED: ");
    bool holds = Report(status.Exited && status.Code == 1,
                        "--all-checked with a check NOT CHECKED: the driver's status is 1");
    holds = Report(failed.size() == 1 && AnyHolds(failed, AllCheckedRow),
                   "the only failing row is \"" + std::string(AllCheckedRow) + "\" (" +
                       std::to_string(failed.size()) + " failed)") &&
            holds;
    for (const std::string& check : notChecked) {
        holds = Report(AnyHolds(unchecked, check), "NOT CHECKED here: \"" + check + "\"") && holds;
    }
    for (const std::string& row : unchecked) {
        const bool named = std::any_of(notChecked.begin(), notChecked.end(), [&](const auto& part) {
            return row.find(part) != std::string::npos;
        });
        holds = Report(named, "NOT CHECKED as expected: " + row) && holds;
    }
    return holds;
}

} // namespace

// With --expect-failing (a broken copy of the program as --program): passes when the driver
// fails, and fails each check named, in part, by an --expect-failing (a part of its name or of
// what it saw). With --all-checked (passed on to the driver): passes when the driver fails by
// that alone, its NOT CHECKED rows those named, in part, by a --not-checked.
int main(int argc, char** argv) {
    std::map<std::string, fs::path> paths = {{"--prefix", {}}, {"--driver", {}}, {"--program", {}}};
    std::vector<std::string> expectFailing;
    std::vector<std::string> notChecked;
    const std::span<char*> given(argv, static_cast<std::size_t>(argc));
    std::vector<std::string> args(std::next(given.begin()), given.end());
    const auto allChecked = std::find(args.begin(), args.end(), "--all-checked");
    const bool expectAllChecked = allChecked != args.end();
    if (expectAllChecked) {
        args.erase(allChecked);
    }
    if (args.size() % 2 != 0) {
        return Usage();
    }
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--expect-failing" || args[i] == "--not-checked") {
            (args[i] == "--not-checked" ? notChecked : expectFailing).push_back(args[i + 1]);
            continue;
        }
        const auto path = paths.find(args[i]);
        if (path == paths.end()) {
            return Usage();
        }
        path->second = fs::absolute(args[i + 1]);
    }
    if (std::any_of(paths.begin(), paths.end(), [](const auto& p) { return p.second.empty(); }) ||
        (!notChecked.empty() && !expectAllChecked)) {
        return Usage();
    }
    try {
        xharness::DesktopOptions options;
        options.Server.Width = 1024;
        options.Server.Height = 768;
        options.Server.Depth = 24;
        options.WithWindowManager = true;
        xharness::Desktop desktop(options);
        // The server goes before the display, so that no Windows process outlives its X server.
        const wine::Wine wine(paths["--prefix"], desktop.Server().Display());
        std::vector<std::string> driverArgs;
        if (expectAllChecked) {
            driverArgs.emplace_back("--all-checked");
        }
        driverArgs.push_back(WindowsPath(paths["--program"]));
        auto driver = wine.Launch(paths["--driver"], driverArgs);
        const auto status = driver->WaitExit(DriverBound);
        const std::string output = driver->StandardOutput();
        std::fputs(output.c_str(), stdout);
        std::fputs(driver->StandardError().c_str(), stderr);
        if (!status) {
            std::printf("FAIL  the driver still ran after %lld ms\n",
                        static_cast<long long>(DriverBound.count()));
            return 1;
        }
        std::printf("driver: %s\n", status->Describe().c_str());
        if (!expectFailing.empty()) {
            return Caught(*status, output, expectFailing) ? 0 : 1;
        }
        if (expectAllChecked) {
            return OnlyNotCheckedFails(*status, output, notChecked) ? 0 : 1;
        }
        return status->IsSuccess() ? 0 : 1;
    } catch (const std::exception& e) {
        std::printf("FAIL  set-up: %s\n", e.what());
        return 1;
    }
}
