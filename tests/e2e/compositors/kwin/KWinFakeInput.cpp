// KWin's fake input for a shell runner (the activation test's), on commands from standard
// input, one a line:
//   move X Y                   absolute motion, in KWin's logical coordinates
//   click left|right|middle|side
//   scroll                     one wheel step down
//   key CODE                   an evdev key code pressed and released
// Each command is answered with "ok" once KWin has processed it; the client stays connected
// between commands.
#include "FakeInput.h"

#include <exception>
#include <iostream>
#include <linux/input-event-codes.h>
#include <map>
#include <sstream>
#include <string>
#include <wayland-client-protocol.h>

namespace {

const std::map<std::string, std::uint32_t> Buttons{
    {"left", BTN_LEFT}, {"right", BTN_RIGHT}, {"middle", BTN_MIDDLE}, {"side", BTN_SIDE}};

bool Run(kwin_e2e::FakeInput& input, const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "move") {
        double x = 0;
        double y = 0;
        in >> x >> y;
        if (!in.fail()) {
            input.MoveTo(x, y);
        }
        return !in.fail();
    }
    if (verb == "click") {
        std::string which;
        in >> which;
        const auto button = Buttons.find(which);
        if (button == Buttons.end()) {
            return false;
        }
        input.Button(button->second, true);
        input.Button(button->second, false);
        return true;
    }
    if (verb == "scroll") {
        input.Axis(WL_POINTER_AXIS_VERTICAL_SCROLL, 15);
        return true;
    }
    if (verb == "key") {
        std::uint32_t code = 0;
        in >> code;
        if (!in.fail()) {
            input.Key(code, true);
            input.Key(code, false);
        }
        return !in.fail();
    }
    return false;
}

} // namespace

int main() {
    try {
        kwin_e2e::FakeInput input;
        std::cout << "ready" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
            if (!Run(input, line)) {
                std::cerr << "fake input: cannot do \"" << line << "\"\n";
                return 1;
            }
            std::cout << "ok" << std::endl;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
