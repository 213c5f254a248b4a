// Runs the Windows driver (driver/) under Wine, on an Xvfb of its own with openbox as a user's
// desktop, and passes its lines and its verdict on: status 0 when every check it could make
// passed. What Wine cannot show, the driver reports as NOT CHECKED. On a broken copy of the
// program it proves instead that the driver's checks catch the fault.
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
                         "--program EXE [--expect-failing CHECK]...\n");
    return 2;
}

// The failed checks of the driver's output, as the kit's check table prints each as it goes:
// its FAIL line joined to the "saw:" line below it.
std::vector<std::string> FailedChecks(const std::string& output) {
    std::vector<std::string> failed;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  FAIL ", 0) == 0) {
            failed.push_back(line);
        } else if (line.rfind("    saw: ", 0) == 0 && !failed.empty()) {
            failed.back() += " " + line.substr(4);
        }
    }
    return failed;
}

} // namespace

// With --expect-failing (a broken copy of the program as --program): passes when the driver
// fails, and fails each check named, in part, by an --expect-failing (a part of its name or of
// what it saw).
int main(int argc, char** argv) {
    std::map<std::string, fs::path> paths = {{"--prefix", {}}, {"--driver", {}}, {"--program", {}}};
    std::vector<std::string> expectFailing;
    const std::span<char*> given(argv, static_cast<std::size_t>(argc));
    const std::vector<std::string> args(std::next(given.begin()), given.end());
    if (args.size() % 2 != 0) {
        return Usage();
    }
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--expect-failing") {
            expectFailing.push_back(args[i + 1]);
            continue;
        }
        const auto path = paths.find(args[i]);
        if (path == paths.end()) {
            return Usage();
        }
        path->second = fs::absolute(args[i + 1]);
    }
    if (std::any_of(paths.begin(), paths.end(), [](const auto& p) { return p.second.empty(); })) {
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
        auto driver = wine.Launch(paths["--driver"], {WindowsPath(paths["--program"])});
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
        if (expectFailing.empty()) {
            return status->IsSuccess() ? 0 : 1;
        }
        const auto failed = FailedChecks(output);
        bool caught = status->Exited && status->Code == 1;
        for (const std::string& check : expectFailing) {
            const bool seen =
                std::any_of(failed.begin(), failed.end(), [&](const std::string& line) {
                    return line.find(check) != std::string::npos;
                });
            std::printf("%s  the broken copy fails \"%s\"\n", seen ? "PASS" : "FAIL",
                        check.c_str());
            caught = caught && seen;
        }
        return caught ? 0 : 1;
    } catch (const std::exception& e) {
        std::printf("FAIL  set-up: %s\n", e.what());
        return 1;
    }
}
