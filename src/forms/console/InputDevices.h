#pragma once

#include "forms/console/ConsoleModule.h"
#include "forms/console/PointerPosition.h"

#include <vector>

struct libinput;
struct libinput_event;
struct udev;

namespace forms::console {

class TSeat;

// The seat's keyboards and mice through libinput, opened through the seat so that a console
// switch takes them away and gives them back; the pointer's place is kept here, on the screen.
class TInputDevices {
  public:
    // Throws std::runtime_error when libinput cannot watch the seat.
    TInputDevices(TSeat& seat, udev* devices, TSize screen);
    TInputDevices(const TInputDevices&) = delete;
    TInputDevices& operator=(const TInputDevices&) = delete;
    ~TInputDevices();

    [[nodiscard]] int Fd() const;
    // Reads what the devices have, as inputs; true when the pointer moved.
    bool Dispatch(std::vector<TConsoleInput>& inputs);
    [[nodiscard]] TPoint Pointer() const { return pointer_.At(); }

    void Suspend();
    void Resume();

  private:
    static int Open(const char* path, int flags, void* data);
    static void Close(int fd, void* data);
    bool Translate(libinput_event* event, std::vector<TConsoleInput>& inputs);

    TSeat& seat_;
    libinput* input_ = nullptr;
    TSize screen_;
    TPointerPosition pointer_;
};

} // namespace forms::console
