/*
 * Drives a running sway through command-line tools: each call starts one, waits for it to end and
 * uses its standard output. Screenshots come back as PPM bytes and are repacked into 32-bit words.
 * The exception is the wtype behind HoldKeyboard, which stays alive as a member because its
 * virtual keyboard goes away when it ends.
 */
#include "Sway.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "xharness/FindExecutable.h"
#include "xharness/Process.h"
#include "xharness/Wait.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace wayland_e2e {

namespace {

// A binary PPM of 8-bit channels, as grim writes it.
xharness::Image FromPpm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Takes exactly the one whitespace byte that ends the header; the next byte is already pixel
    // data, even if it looks like a space.
    in.get();
    const auto start = static_cast<std::size_t>(in.tellg());
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Too few bytes are refused because the loop below reads count * 3 of them unchecked; extra
    // ones at the end are ignored.
    if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0 ||
        bytes.size() < start + count * 3) {
        throw kit::CheckFailure("grim gave no binary PPM (" + std::to_string(bytes.size()) +
                                " bytes)");
    }
    xharness::Image image{{0, 0, width, height}, ScreenshotFormat(), {}};
    image.Pixels.resize(count);
    const auto* rgb = reinterpret_cast<const unsigned char*>(bytes.data() + start);
    for (std::size_t i = 0; i < count; ++i) {
        // The bytes F0 10 20 become 0xF01020.
        image.Pixels[i] = (static_cast<std::uint32_t>(rgb[3 * i]) << 16U) |
                          (static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8U) | rgb[3 * i + 2];
    }
    return image;
}

} // namespace

// The masks match the words that FromPpm packs; change both together.
xharness::PixelFormat ScreenshotFormat() {
    return {0xFF0000U, 0x00FF00U, 0x0000FFU, 24, 32};
}

std::string Hex(std::uint32_t rgb) {
    // Room for "#", six digits and the terminator; the mask below keeps the number within six
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFU);
    return text;
}

Sway::Sway() {
    const char* pid = std::getenv("VESKORA_SWAY_PID");
    // SWAYSOCK only has to be there: swaymsg reads it from the environment itself.
    if (pid == nullptr || std::getenv("SWAYSOCK") == nullptr) {
        throw kit::CheckFailure("VESKORA_SWAY_PID and SWAYSOCK are not set: run through "
                                "run-on-sway.sh");
    }
    pid_ = static_cast<pid_t>(std::stol(pid));
}

bool Sway::Running() const {
    // Signal 0 delivers nothing and only tests the pid. It also fails for a process we may not
    // signal, so the checks must run as sway's user.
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
    // Throws when the time ran out, so status holds a value from here on.
    kit::Expect(status.has_value(), command + " still running after " +
                                        std::to_string(kit::ExitBound.count() / 1000) + " s");
    if (!status->IsSuccess()) {
        // Asked again because sway may have ended while the tool ran; that is then reported, not
        // the tool's own error.
        ExpectRunning();
        throw kit::CheckFailure(command + " ended with " + status->Describe() + ": " +
                                process.StandardError() + process.StandardOutput());
    }
    return process.StandardOutput();
}

xharness::Image Sway::Grab() const {
    std::vector<std::string> args{"-t", "ppm"};
    if (!output_.empty()) {
        args.insert(args.end(), {"-o", output_});
    }
    // Makes grim write the picture to standard output; it has to follow the options.
    args.emplace_back("-");
    return FromPpm(Run("grim", args));
}

// The area is in logical layout pixels, written as "10,20 300x200". The output chosen with
// ShowOutput plays no part here.
xharness::Image Sway::GrabArea(int x, int y, int width, int height) const {
    const std::string area = std::to_string(x) + "," + std::to_string(y) + " " +
                             std::to_string(width) + "x" + std::to_string(height);
    return FromPpm(Run("grim", {"-g", area, "-t", "ppm", "-"}));
}

std::string Sway::Message(const std::vector<std::string>& args) const {
    return Run("swaymsg", args);
}

void Sway::HoldKeyboard() {
    if (keyboard_) {
        return;
    }
    xharness::ProcessLaunch launch;
    launch.Path = xharness::FindExecutable("wtype");
    // 86400000 ms is a day of sleep before the key, during which wtype keeps its keyboard and
    // types nothing.
    launch.Args = {"-s", "86400000", "-k", "Tab"}; // ended long before the key
    keyboard_ = std::make_unique<xharness::Process>(launch);
    // The wait also stops when wtype has ended, so a failure shows at once and not after the whole
    // bound. The second Running() tells that case from a keyboard that arrived.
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
