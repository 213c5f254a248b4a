// Drives an installed program on the display named by DISPLAY, through XTest as a user would:
// waits for its viewable window of class "veskora", then taps Shift to close it. With
// --through-error-box it first right-clicks (the throwing test program then raises an error),
// expects the error box transient for the window, and dismisses it with Enter.
// Exits 0 when every step happened, 1 with a line on standard error when one did not.
#include "xharness/ClientWindows.h"
#include "xharness/Connection.h"
#include "xharness/Input.h"
#include "xharness/Wait.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr std::uint32_t KeysymShiftL = 0xffe1;
constexpr std::uint32_t KeysymReturn = 0xff0d;
constexpr int RightButton = 3;

bool BoxShownFor(xharness::Connection& connection, xcb_window_t owner) {
    for (const auto window : xharness::TopLevelClients(connection)) {
        const auto transient = connection.GetProperty(window, "WM_TRANSIENT_FOR");
        if (transient && transient->Words().size() == 1 && transient->Words().front() == owner &&
            connection.IsViewable(window)) {
            return true;
        }
    }
    return false;
}

void Require(bool condition, const std::string& failure) {
    if (!condition) {
        throw std::runtime_error(failure);
    }
}

void PassThroughErrorBox(xharness::Connection& connection, xharness::Input& input,
                         xcb_window_t window) {
    const auto area = connection.Geometry(window);
    Require(area.has_value(), "the window went away");
    input.MovePointer(area->X + area->Width / 2, area->Y + area->Height / 2);
    input.Click(RightButton);
    const auto timeout = std::chrono::seconds(5);
    const auto poll = std::chrono::milliseconds(10);
    Require(xharness::WaitUntil([&] { return BoxShownFor(connection, window); }, timeout, poll),
            "no error box within 5 s: the error-box module was not found or failed");
    input.Tap(KeysymReturn);
    Require(xharness::WaitUntil([&] { return !BoxShownFor(connection, window); }, timeout, poll),
            "the error box stayed up 5 s after Enter");
}

} // namespace

int main(int argc, char** argv) {
    const bool throughBox = argc > 1 && std::string_view(argv[1]) == "--through-error-box";
    try {
        const char* display = std::getenv("DISPLAY");
        xharness::Connection connection(display != nullptr ? display : "");
        const auto window =
            xharness::WaitForClient(connection, "veskora", std::chrono::seconds(20));
        Require(window.has_value(), "no viewable veskora window within 20 s");
        xharness::Input input(connection);
        if (throughBox) {
            PassThroughErrorBox(connection, input, *window);
        }
        input.Tap(KeysymShiftL);
        connection.Sync();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "drive-installed: " << error.what() << '\n';
        return 1;
    }
}
