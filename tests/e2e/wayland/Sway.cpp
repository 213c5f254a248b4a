/*
 * Looks at and steers a running sway from outside, by starting command-line tools and reading what
 * they print. Screenshots, messages and typed keys become argument lists for Run, which starts the
 * tool, waits for its end and hands back its standard output; pictures then pass through FromPpm.
 * The one tool that outlives its call is the wtype in keyboard_, which keeps a keyboard on the
 * seat.
 */
#include "Sway.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/FindExecutable.h"
#include "xharness/ImageFile.h"
#include "xharness/Process.h"
#include "xharness/Wait.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace wayland_e2e {

namespace {

// grim's binary PPM, by the tests' one image reader.
xharness::Image FromPpm(const std::string& bytes) {
    try {
        return xharness::FromPpm(bytes);
    } catch (const std::runtime_error& error) {
        // Turned into a check failure that names grim, so that an unreadable picture is reported
        // like any other failed check.
        throw kit::CheckFailure(std::string("grim: ") + error.what());
    }
}

} // namespace

xharness::PixelFormat ScreenshotFormat() {
    return xharness::Rgb888Format();
}

std::string Hex(std::uint32_t rgb) {
    // Room for exactly '#', six digits and the closing null. The mask drops the top byte, which
    // would need two digits more: 0xFF00FF00 gives "#00ff00".
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFU);
    return text;
}

Sway::Sway() {
    const char* pid = std::getenv("VESKORA_SWAY_PID");
    if (pid == nullptr || std::getenv("SWAYSOCK") == nullptr) {
        throw kit::CheckFailure("VESKORA_SWAY_PID and SWAYSOCK are not set: run through "
                                "run-on-sway.sh");
    }
    pid_ = static_cast<pid_t>(std::stol(pid));
}

bool Sway::Running() const {
    // Signal 0 delivers nothing; kill only reports whether the pid could be signalled.
    return kill(pid_, 0) == 0;
}

void Sway::ExpectRunning() const {
    kit::Expect(Running(), "sway (pid " + std::to_string(pid_) + ") has ended");
}

std::string Sway::Run(const std::string& tool, const std::vector<std::string>& args) const {
    ExpectRunning();
    xharness::ProcessLaunch launch;
    launch.Path = xharness::FindExecutable(tool);
    launch.Args = args;
    xharness::Process process(launch);
    const auto status = process.WaitExit(kit::ExitBound);
    std::string command = tool;
    for (const auto& arg : args) {
        command += " " + arg;
    }
    // No status means the bound ran out, so this check must come before status is dereferenced
    // below.
    kit::Expect(status.has_value(), command + " still running after " +
                                        std::to_string(kit::ExitBound.count() / 1000) + " s");
    if (!status->IsSuccess()) {
        // A tool also fails when sway ends under it. Checking sway first reports that cause
        // instead of the tool's own complaint.
        ExpectRunning();
        throw kit::CheckFailure(command + " ended with " + status->Describe() + ": " +
                                process.StandardError() + process.StandardOutput());
    }
    return process.StandardOutput();
}

xharness::Image Sway::Grab() const {
    std::vector<std::string> args{"-t", "ppm"};
    if (!output_.empty()) {
        // With output_ "HEADLESS-1" the call becomes: grim -t ppm -o HEADLESS-1 -. The closing "-"
        // sends the picture to standard output, where Run picks it up.
        args.insert(args.end(), {"-o", output_});
    }
    args.emplace_back("-");
    return FromPpm(Run("grim", args));
}

xharness::Image Sway::GrabArea(int x, int y, int width, int height) const {
    // For (0, 0, 1, 1) this is "0,0 1x1". ShowOutput has no effect here, as the rectangle alone
    // picks the place.
    const std::string area = std::to_string(x) + "," + std::to_string(y) + " " +
                             std::to_string(width) + "x" + std::to_string(height);
    return FromPpm(Run("grim", {"-g", area, "-t", "ppm", "-"}));
}

std::string Sway::Message(const std::vector<std::string>& args) const {
    return Run("swaymsg", args);
}

bool Sway::HasWindowOf(pid_t pid) const {
    static const std::regex Space("[ \n]");
    // Blanks and newlines go first, so that the pattern below need not follow the layout of the
    // JSON.
    const std::string tree = std::regex_replace(Message({"-t", "get_tree"}), Space, "");
    // The closing comma or brace ends the number: without it, pid 123 would also match 1234.
    return std::regex_search(tree, std::regex("\"pid\":" + std::to_string(pid) + "[,}]"));
}

void Sway::HoldKeyboard() {
    if (keyboard_) {
        return;
    }
    xharness::ProcessLaunch launch;
    launch.Path = xharness::FindExecutable("wtype");
    launch.Args = {"-s", "86400000", "-k", "Tab"}; // ended long before the key
    keyboard_ = std::make_unique<xharness::Process>(launch);
    // The wait also stops when wtype ends, to fail at once instead of using up the bound; the
    // second Running() then turns that case into the failure.
    kit::Expect(xharness::WaitUntil(
                    [&] {
                        return !keyboard_->Running() ||
                               Message({"-t", "get_inputs"}).find(R"("keyboard")") !=
                                   std::string::npos;
                    },
                    kit::StateBound, std::chrono::milliseconds(20)) &&
                    keyboard_->Running(),
                "the seat got no keyboard from wtype: " + keyboard_->StandardError());
}

void Sway::Type(const std::vector<std::string>& args) const {
    (void)Run("wtype", args);
}

} // namespace wayland_e2e
