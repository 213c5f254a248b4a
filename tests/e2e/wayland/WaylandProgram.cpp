/*
 * Joins one program run on sway to the kit's model of what the screen should show. The constructor
 * launches the program through a SwayDriver and hands the driver to run_, while driver_ stays as a
 * plain pointer for what the kit's run does not offer. Presses go through run_, so that its model
 * keeps step, and the pixel checks poll screenshots until a colour appears.
 */
#include "WaylandProgram.h"

#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/CommonChecks.h"
#include "xharness/Wait.h"

#include <stdexcept>

namespace wayland_e2e {

namespace {

std::unique_ptr<SwayDriver> Start(Sway& sway, VirtualPointer* pointer, const std::string& path,
                                  int width, int height, bool protocolLog) {
    kit::ProgramCommand command;
    command.Program = path;
    if (protocolLog) {
        // libwayland reads this variable and prints the client's requests and events to standard
        // error.
        command.Env.Set("WAYLAND_DEBUG", "client");
    }
    return std::make_unique<SwayDriver>(sway, pointer, command, width, height);
}

kit::Button ButtonNamed(const std::string& name) {
    // Only buttons that click are known here; a wheel direction ends in the exception below.
    for (const auto button : {kit::Button::Left, kit::Button::Right, kit::Button::Middle,
                              kit::Button::Side, kit::Button::Extra}) {
        if (name == kit::NameOf(button)) {
            return button;
        }
    }
    throw std::invalid_argument("no pointer button " + name);
}

} // namespace

WaylandProgram::WaylandProgram(Sway& sway, VirtualPointer* pointer, const std::string& path,
                               int width, int height, bool protocolLog)
    : WaylandProgram(sway, Start(sway, pointer, path, width, height, protocolLog)) {}

WaylandProgram::WaylandProgram(Sway& sway, std::unique_ptr<SwayDriver> driver)
    : sway_(sway), driver_(driver.get()), run_(std::move(driver)) {}

int WaylandProgram::ExpectFirstFrame() {
    return kit::ExpectFirstFrame(run_, driver_->Before());
}

void WaylandProgram::ExpectPixel(int x, int y, std::uint32_t rgb, const std::string& what,
                                 std::chrono::milliseconds bound) {
    std::uint32_t seen = 0;
    const bool shown = xharness::WaitUntil(
        [&] {
            // Asked on each try, so a program that ends is reported as such and not as a wrong
            // colour after the full bound.
            run_.ExpectRunning(what);
            const auto image = driver_->Screen();
            // A point beyond the right or lower edge fails at once, as waiting would not help: x
            // 900 is already outside a width of 900.
            kit::Expect(x < image.Width() && y < image.Height(),
                        "the screen is only " + image.Area.Describe());
            seen = image.At(x, y);
            return seen == rgb;
        },
        bound, std::chrono::milliseconds(20));
    kit::Expect(shown, what + ": (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                           Hex(seen) + ", not " + Hex(rgb));
}

void WaylandProgram::ExpectCorner(std::uint32_t rgb, const std::string& what) {
    std::uint32_t seen = 0;
    const bool shown = xharness::WaitUntil(
        [&] {
            run_.ExpectRunning(what);
            // One pixel from the layout's origin, not from a chosen output, keeps each try short.
            // With the zero pause below, tries follow each other directly, so the moment of change
            // is caught closely.
            seen = sway_.GrabArea(0, 0, 1, 1).Pixels.front();
            return seen == rgb;
        },
        kit::StateBound, std::chrono::milliseconds(0));
    kit::Expect(shown, what + ": the corner shows " + Hex(seen) + ", not " + Hex(rgb));
}

void WaylandProgram::Click(const std::string& button) {
    run_.Press(ButtonNamed(button));
}

void WaylandProgram::ExpectShiftCloses() {
    // Checked before the key, so that an earlier end is not taken for the effect of Shift.
    run_.ExpectRunning("the checks before Shift");
    driver_->Tap({"Shift_L"});
    ExpectExit(0);
}

} // namespace wayland_e2e
