#include "forms/console/Console.h"

#include "forms/console/CardOrder.h"
#include "forms/console/Display.h"
#include "forms/console/HardwareCursor.h"
#include "forms/console/InputDevices.h"
#include "forms/console/Seat.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <libudev.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace forms::console {

namespace {

// The mode-setting cards there are; none at all is said before the seat is asked for.
[[nodiscard]] std::vector<TCard> Cards() {
    std::vector<TCard> cards;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("card")) {
            continue;
        }
        std::ifstream bootVga("/sys/class/drm/" + name + "/device/boot_vga");
        char flag = '0';
        bootVga >> flag;
        cards.push_back({entry.path().string(), flag == '1'});
    }
    if (cards.empty()) {
        throw std::runtime_error("no display device (no card in /dev/dri)");
    }
    return OrderCards(std::move(cards));
}

// The seat; when it is refused because another program has the display, that is the reason.
[[nodiscard]] std::unique_ptr<TSeat> OpenSeat(const std::vector<TCard>& cards) {
    try {
        return std::make_unique<TSeat>();
    } catch (const std::runtime_error&) {
        for (const TCard& card : cards) {
            if (HeldElsewhere(card.Path)) {
                throw std::runtime_error(HeldMessage(card.Path));
            }
        }
        throw;
    }
}

} // namespace

TConsole::TConsole(const TConsoleOpenRequest& request) {
    const std::vector<TCard> cards = Cards();
    seat_ = OpenSeat(cards);
    udev_ = udev_new();
    if (udev_ == nullptr) {
        throw std::runtime_error("cannot reach udev");
    }
    try {
        std::string problem;
        for (const TCard& card : cards) {
            try {
                display_ = std::make_unique<TDisplay>(*seat_, card.Path);
                break;
            } catch (const std::runtime_error& error) {
                if (problem.empty()) {
                    problem = error.what();
                }
            }
        }
        if (!display_) {
            throw std::runtime_error(problem);
        }
        WatchForRemoval();
        const std::string theme = request.CursorTheme != nullptr ? request.CursorTheme : "";
        cursor_ = std::make_unique<THardwareCursor>(*display_, theme, request.CursorSize);
        input_ = std::make_unique<TInputDevices>(*seat_, udev_, display_->Size());
    } catch (...) {
        input_.reset();
        cursor_.reset();
        display_.reset();
        udev_monitor_unref(monitor_);
        udev_unref(udev_);
        throw;
    }
}

TConsole::~TConsole() {
    input_.reset();
    cursor_.reset();
    display_.reset(); // the console's mode comes back here
    udev_monitor_unref(monitor_);
    udev_unref(udev_);
    seat_.reset(); // and its text and keyboard here
    // Keys went to us, not to the terminal; anything it still holds is not the user's to see.
    if (isatty(STDIN_FILENO) != 0) {
        tcflush(STDIN_FILENO, TCIFLUSH);
    }
}

void TConsole::WatchForRemoval() {
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ == nullptr) {
        return; // a lost display still shows as a failed frame
    }
    udev_monitor_filter_add_match_subsystem_devtype(monitor_, "drm", nullptr);
    if (udev_monitor_enable_receiving(monitor_) != 0) {
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
    }
}

TSize TConsole::Size() const {
    return display_->Size();
}

int TConsole::Fds(int* fds, int max) const {
    const std::array<int, 4> all{seat_->Fd(), display_->Fd(), input_->Fd(),
                                 monitor_ != nullptr ? udev_monitor_get_fd(monitor_) : -1};
    int count = 0;
    for (const int fd : all) {
        if (fd >= 0 && count < max) {
            fds[count++] = fd; // NOLINT(*-pointer-arithmetic)
        }
    }
    return count;
}

void TConsole::Dispatch() {
    SeatChanged();
    display_->Dispatch();
    DevicesChanged();
    std::vector<TConsoleInput> inputs;
    const bool moved = seat_->Active() && input_->Dispatch(inputs);
    if (moved && shown_) {
        cursor_->MoveTo(input_->Pointer());
    }
    inputs_.insert(inputs_.end(), inputs.begin(), inputs.end());
}

// A console switch: away, the devices are given up before the seat is told it may go; back,
// the input devices are opened first, so that a press made as the frame shows again is kept,
// and the latest frame and the arrow are shown again before any input is read.
// Taking the devices again may bring the seat's next word along: it is read before waiting.
void TConsole::SeatChanged() {
    for (TSeat::TChanges changes = seat_->Dispatch(); changes.Disabled || changes.Enabled;
         changes = seat_->Dispatch()) {
        SeatChanged(changes);
    }
}

void TConsole::SeatChanged(const TSeat::TChanges& changes) {
    if (changes.Disabled) {
        input_->Suspend();
        display_->Suspend();
        seat_->AcknowledgeDisable();
    }
    if (changes.Enabled && seat_->Active()) {
        input_->Resume();
        display_->Resume();
        if (shown_) {
            cursor_->Show(input_->Pointer());
        }
        inputs_.push_back({TConsoleInputKind::Resumed, 0, true, 0, 0});
    }
}

void TConsole::DevicesChanged() {
    if (monitor_ == nullptr) {
        return;
    }
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        const bool gone = action != nullptr && node != nullptr &&
                          std::strcmp(action, "remove") == 0 && display_->Path() == node;
        udev_device_unref(device);
        if (gone) {
            throw std::runtime_error("lost the display " + display_->Path());
        }
    }
}

TConsoleFrame TConsole::BeginFrame() {
    const TDumbBuffer& back = display_->Back();
    return {back.Pixels(), back.Size().Width, back.Size().Height, back.Stride()};
}

void TConsole::Present() {
    display_->Present();
    if (!shown_ && seat_->Active()) {
        shown_ = true;
        cursor_->Show(input_->Pointer()); // over the first frame, not over the console's text
    }
}

void TConsole::SwitchTerminal(int vt) {
    seat_->SwitchSession(vt);
}

} // namespace forms::console
