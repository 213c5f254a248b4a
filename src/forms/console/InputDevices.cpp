/*
 * Turns libinput's events into the console's own input records. libinput finds the seat's devices
 * through udev but opens and closes them by calling back into Open and Close, which pass on to the
 * seat. Dispatch drains what is waiting: keys and buttons are appended in order, while motion only
 * updates the shared pointer position and is reported as one yes or no for the batch.
 */
#include "forms/console/InputDevices.h"

#include "forms/console/Seat.h"

#include <cstdarg>
#include <libinput.h>
#include <stdexcept>

namespace forms::console {

namespace {

// libinput's own log goes to standard error, which is the program's one line; what it has to
// say (a slow machine's late timers, a device it does not know) changes nothing here.
void Silence(libinput* /*input*/, libinput_log_priority /*priority*/, const char* /*format*/,
             va_list /*args*/) {}

} // namespace

TInputDevices::TInputDevices(TSeat& seat, udev* devices, TSize screen)
    : seat_(seat), screen_(screen), pointer_(screen) {
    // Static because libinput keeps the pointer to this table for as long as the context lives.
    static const libinput_interface Calls{&TInputDevices::Open, &TInputDevices::Close};
    input_ = libinput_udev_create_context(&Calls, this, devices);
    if (input_ == nullptr) {
        throw std::runtime_error("cannot read the input devices");
    }
    libinput_log_set_handler(input_, &Silence);
    // Assigning the seat already opens devices through Open, so seat_ must be set by now. On
    // failure the context is released here, as the destructor will not run.
    if (libinput_udev_assign_seat(input_, seat_.Name().c_str()) != 0) {
        libinput_unref(input_);
        throw std::runtime_error("cannot read the input devices of " + seat_.Name());
    }
}

TInputDevices::~TInputDevices() {
    // Dropping the last reference closes the devices through Close, so the seat must outlive this
    // object.
    libinput_unref(input_);
}

int TInputDevices::Open(const char* path, int /*flags*/, void* data) {
    // A failure comes back from the seat as a negative errno value, the form libinput expects.
    return static_cast<TInputDevices*>(data)->seat_.OpenDevice(path);
}

void TInputDevices::Close(int fd, void* data) {
    static_cast<TInputDevices*>(data)->seat_.CloseDevice(fd);
}

int TInputDevices::Fd() const {
    return libinput_get_fd(input_);
}

void TInputDevices::Suspend() {
    // libinput closes its devices here and opens them again in Resume, through the same two
    // callbacks.
    libinput_suspend(input_);
}

void TInputDevices::Resume() {
    libinput_resume(input_);
}

bool TInputDevices::Dispatch(std::vector<TConsoleInput>& inputs) {
    // Reads the descriptors and queues events; the loop must then empty the queue, and each event
    // is ours to destroy.
    libinput_dispatch(input_);
    bool moved = false;
    while (libinput_event* event = libinput_get_event(input_)) {
        // Translate stands first so that it still runs once moved is true; the other way round, ||
        // would skip the remaining events.
        moved = Translate(event, inputs) || moved;
        libinput_event_destroy(event);
    }
    return moved;
}

// Raw codes only: what a key or button means is the program's side.
bool TInputDevices::Translate(libinput_event* event, std::vector<TConsoleInput>& inputs) {
    switch (libinput_event_get_type(event)) {
    case LIBINPUT_EVENT_KEYBOARD_KEY: {
        libinput_event_keyboard* key = libinput_event_get_keyboard_event(event);
        inputs.push_back({TConsoleInputKind::Key, libinput_event_keyboard_get_key(key),
                          libinput_event_keyboard_get_key_state(key) == LIBINPUT_KEY_STATE_PRESSED,
                          0, 0});
        return false;
    }
    case LIBINPUT_EVENT_POINTER_BUTTON: {
        libinput_event_pointer* button = libinput_event_get_pointer_event(event);
        // The position is taken as the event is handled, so a click between two motions in one
        // batch keeps the place where it happened.
        const TPoint at = pointer_.At();
        inputs.push_back(
            {TConsoleInputKind::Button, libinput_event_pointer_get_button(button),
             libinput_event_pointer_get_button_state(button) == LIBINPUT_BUTTON_STATE_PRESSED, at.X,
             at.Y});
        return false;
    }
    case LIBINPUT_EVENT_POINTER_MOTION: {
        libinput_event_pointer* motion = libinput_event_get_pointer_event(event);
        // Relative devices report a step, which is added to the position held so far.
        pointer_.Move(libinput_event_pointer_get_dx(motion), libinput_event_pointer_get_dy(motion));
        return true;
    }
    case LIBINPUT_EVENT_POINTER_MOTION_ABSOLUTE: {
        libinput_event_pointer* motion = libinput_event_get_pointer_event(event);
        // Asked for a width and height of 1, libinput gives fractions: the middle of a tablet
        // comes as 0.5, 0.5.
        pointer_.MoveTo(libinput_event_pointer_get_absolute_x_transformed(motion, 1),
                        libinput_event_pointer_get_absolute_y_transformed(motion, 1));
        return true;
    }
    default:
        return false;
    }
}

} // namespace forms::console
