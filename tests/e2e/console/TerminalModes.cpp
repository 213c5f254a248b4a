// Prints the three modes of the virtual terminal on standard input, "display keyboard
// switching" (text unicode auto on a console at rest), for the console checks to see them
// back after a run.
#include <array>
#include <cstdio>
#include <linux/kd.h>
#include <linux/vt.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

std::string Named(int value, const std::array<const char*, 5>& names) {
    const auto index = static_cast<std::size_t>(value);
    return value >= 0 && index < names.size() && names.at(index) != nullptr ? names.at(index)
                                                                            : std::to_string(value);
}

} // namespace

int main() {
    const int tty = STDIN_FILENO;
    int display = -1;
    int keyboard = -1;
    vt_mode switching{};
    // NOLINTBEGIN(*-vararg)
    const bool read = ioctl(tty, KDGETMODE, &display) == 0 &&
                      ioctl(tty, KDGKBMODE, &keyboard) == 0 &&
                      ioctl(tty, VT_GETMODE, &switching) == 0;
    // NOLINTEND(*-vararg)
    if (!read) {
        std::perror("standard input");
        return 1;
    }
    std::printf("%s %s %s\n",
                Named(display, {"text", "graphics", nullptr, nullptr, nullptr}).c_str(),
                Named(keyboard, {"raw", "xlate", "mediumraw", "unicode", "off"}).c_str(),
                Named(switching.mode, {"auto", "process", "ackacq", nullptr, nullptr}).c_str());
    return 0;
}
