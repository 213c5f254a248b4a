/*
 * Turns what a Wayland seat reports into events on the form library's queue. The seat's
 * capabilities create and drop a keyboard and a pointer, whose C listeners pass each event to the
 * object behind the user-data pointer, and from there to TInput. TInput keeps the shared state
 * (windows, focus, pointer position, held modifiers and buttons) and either queues an event or
 * lets an error box handle it. Key repeat runs on a timerfd: a press arms it, and OnRepeatTimer
 * has to be called when it becomes readable. A window's input counts only between its Add and its
 * Remove.
 */
#include "forms/wayland/Input.h"

#include "forms/Exception.h"
#include "forms/cursor/CursorSettings.h"
#include "forms/evdev/EvdevButtons.h"
#include "forms/wayland/Handles.h"
#include "forms/xkb/Context.h"
#include "forms/xkb/Keys.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>

namespace forms::wayland {

// Keeps bare pointers, so surface and box must stay alive until Remove. Adding a handle again
// replaces its entry.
void TInput::Add(THandle window, const TInputSurface& surface, errorbox::TBoxInput* box) {
    windows_[window] = {&surface, box};
}

// The focus has to go with the window: Key queues for keyboard_ without looking it up, and would
// otherwise send keys to a window that has been removed.
void TInput::Remove(THandle window) {
    windows_.erase(window);
    if (pointer_ == window) {
        pointer_ = NoHandle;
    }
    if (keyboard_ == window) {
        keyboard_ = NoHandle;
    }
}

// The position is stored even for a surface that is not ours; the empty result then tells the
// caller to leave the cursor alone.
std::optional<double> TInput::PointerEntered(wl_surface* surface, double x, double y) {
    pointer_ = WindowOf(surface);
    at_ = {x, y};
    const TWindow* w = Find(pointer_);
    return w != nullptr ? std::optional(w->Surface->PixelScale()) : std::nullopt;
}

void TInput::Button(std::uint32_t evdevButton, bool down) {
    const std::optional<TMouseButton> button = evdev::MouseButtonOf(evdevButton);
    if (!button) {
        return;
    }
    // The held flag changes before the window is looked up, so a release outside our windows still
    // clears it. It also means that a MouseDown carries its own button in the shift state.
    const std::uint8_t flag = ShiftFlagOf(*button);
    buttons_ = static_cast<std::uint8_t>(down ? buttons_ | flag : buttons_ & ~flag);
    const TWindow* w = Find(pointer_);
    if (w == nullptr) {
        return;
    }
    if (w->Box != nullptr) {
        // A box is drawn at the integer scale with no viewport: logical pixels are its own.
        const TPoint at{static_cast<int>(at_.X), static_cast<int>(at_.Y)};
        // A box gets releases as well as presses, and from any known button; the first argument
        // tells it whether this was the left one.
        Act(pointer_, w->Box->Button(*button == mbLeft, down, at));
        return;
    }
    // Releases raise nothing in the form library.
    if (down) {
        // At scale 1.5 a press at logical 10.5 is device 15.75, cut to pixel 15.
        const double scale = w->Surface->PixelScale();
        const TPoint at{static_cast<int>(at_.X * scale), static_cast<int>(at_.Y * scale)};
        queue_.Push(TEvent::MouseDown(pointer_, *button, Shift(), at));
    }
}

// Without focus on one of our windows the key is dropped, even when a box is open.
void TInput::Key(std::uint32_t keysym) {
    if (keyboard_ == NoHandle) {
        return;
    }
    const Word key = xkb::VirtualKeyOf(keysym);
    // The box is modal: its keys work even when a click has given the focus back to its owner.
    if (const THandle box = OpenBox(); box != NoHandle) {
        // Find cannot fail here, since OpenBox took the handle from the same map.
        Act(box, Find(box)->Box->Key(key));
        return;
    }
    queue_.Push(TEvent::KeyDown(keyboard_, key, Shift()));
}

void TInput::FrameWanted(THandle window) {
    const TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    if (w->Box != nullptr) {
        boxChanged_(window);
        return;
    }
    // The whole surface is painted, at the size it has when the frame is asked for.
    queue_.Push(TEvent::Paint(window, RectOfSize(w->Surface->DeviceSize())));
}

void TInput::CloseAsked(THandle window) {
    const TWindow* w = Find(window);
    if (w == nullptr) {
        return;
    }
    // Only queues the request; the window stays registered until Remove.
    queue_.Push(w->Box != nullptr ? TEvent::BoxDismissed(window) : TEvent::Close(window));
}

// The redraw callback runs at once, while a dismissal waits in the queue. An action may ask for
// both, and the redraw then comes first.
void TInput::Act(THandle box, errorbox::TBoxAction action) {
    if (action.Redraw) {
        boxChanged_(box);
    }
    if (action.Dismiss) {
        queue_.Push(TEvent::BoxDismissed(box));
    }
}

// Asks each window for its surface at the time of the call, so no second index has to follow when
// a window changes its surface.
THandle TInput::WindowOf(const wl_surface* surface) const {
    for (const auto& [handle, window] : windows_) {
        if (window.Surface->Surface() == surface) {
            return handle;
        }
    }
    return NoHandle;
}

// The pointer stays good while other windows come and go, as map nodes do not move, but not past
// this window's own Remove.
const TInput::TWindow* TInput::Find(THandle window) const {
    const auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

// With several boxes open, the first in handle order gets the keys.
THandle TInput::OpenBox() const {
    for (const auto& [handle, window] : windows_) {
        if (window.Box != nullptr) {
            return handle;
        }
    }
    return NoHandle;
}

// A rate of 25 gives 40,000,000 ns between repeats. A rate of 7 gives 142,857,143 ns, where plain
// division would cut to 142,857,142.
std::optional<TRepeatTiming> RepeatTimingFor(std::int32_t rate, std::int32_t delayMs) {
    if (rate <= 0) {
        return std::nullopt;
    }
    using std::chrono::nanoseconds;
    constexpr std::int64_t second = 1'000'000'000;
    const nanoseconds delay = std::chrono::milliseconds(std::max(delayMs, 0));
    // Rounded to the nearest nanosecond so that the rate holds over a long hold.
    const nanoseconds interval((second + rate / 2) / rate);
    // A rate above two billion rounds to an interval of 0, and a negative delay has become 0
    // above; both are lifted to 1 ns here.
    return TRepeatTiming{std::max(delay, nanoseconds(1)), std::max(interval, nanoseconds(1))};
}

namespace {

// The kernel refuses a nanosecond part of a whole second or more, so 1.5 s has to go in as 1 s and
// 500,000,000 ns.
timespec ToTimespec(std::chrono::nanoseconds time) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((time - seconds).count())};
}

} // namespace

// The monotonic clock keeps repeats steady when the wall clock is set, and close-on-exec keeps the
// descriptor out of programs started from here.
TRepeatTimer::TRepeatTimer() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (!fd_.Valid()) {
        throw EWindowSystemError(std::string("cannot make the key repeat timer: ") +
                                 std::strerror(errno));
    }
}

// The interval comes first in itimerspec, then the first expiry. Flags of 0 make the delay
// relative to now, and arming a running timer starts it afresh.
void TRepeatTimer::Arm(const TRepeatTiming& timing) {
    const itimerspec when{ToTimespec(timing.Interval), ToTimespec(timing.Delay)};
    timerfd_settime(fd_.Get(), 0, &when, nullptr);
}

// An all-zero first expiry is what stops a timerfd.
void TRepeatTimer::Disarm() {
    const itimerspec off{};
    timerfd_settime(fd_.Get(), 0, &off, nullptr);
}

// A successful read also resets the count, which makes the descriptor unreadable until the next
// tick. A read that fails, as it does with no tick due, counts as 0.
std::uint64_t TRepeatTimer::TakeTicks() {
    std::uint64_t ticks = 0;
    if (read(fd_.Get(), &ticks, sizeof ticks) != static_cast<ssize_t>(sizeof ticks)) {
        return 0;
    }
    return ticks;
}

namespace {

// What a compositor without repeat_info (wl_keyboard before version 4) gets: X's defaults.
constexpr std::int32_t DefaultRate = 25;
constexpr std::int32_t DefaultDelayMs = 660;
// Repeats owed after a long stall are not all worth raising.
constexpr std::uint64_t MostRepeatsAtOnce = 8;
// evdev key codes are xkb key codes less 8.
constexpr std::uint32_t EvdevToXkb = 8;

} // namespace

// libwayland calls plain functions with the pointer given to wl_keyboard_add_listener, which Of
// turns back into the keyboard. It keeps the table's address, not a copy, so the table has to be
// static.
struct TKeyboard::TListener {
    static TKeyboard& Of(void* data) { return *static_cast<TKeyboard*>(data); }

    static void Keymap(void* data, wl_keyboard* /*keyboard*/, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size) {
        Of(data).Keymap(format, fd, size);
    }
    static void Enter(void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                      wl_surface* surface, wl_array* /*keys*/) {
        // Keys already down when focus arrives were pressed elsewhere: not ours.
        Of(data).input_.KeyboardEntered(surface);
    }
    static void Leave(void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                      wl_surface* /*surface*/) {
        // The key's release will go to another client, so without this the repeat would carry on
        // when focus comes back.
        Of(data).StopRepeat();
        Of(data).input_.KeyboardLeft();
    }
    static void Key(void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                    std::uint32_t /*time*/, std::uint32_t key, std::uint32_t state) {
        if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
            Of(data).Press(key);
        } else {
            Of(data).Release(key);
        }
    }
    static void Modifiers(void* data, wl_keyboard* /*keyboard*/, std::uint32_t /*serial*/,
                          std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                          std::uint32_t group) {
        Of(data).Modifiers(depressed, latched, locked, group);
    }
    static void RepeatInfo(void* data, wl_keyboard* /*keyboard*/, std::int32_t rate,
                           std::int32_t delay) {
        // A repeat already running keeps its old timing and the next press takes the new one; only
        // switching repeat off acts at once.
        Of(data).repeat_ = RepeatTimingFor(rate, delay);
        if (!Of(data).repeat_) {
            Of(data).StopRepeat();
        }
    }

    static constexpr wl_keyboard_listener Table{
        .keymap = Keymap,
        .enter = Enter,
        .leave = Leave,
        .key = Key,
        .modifiers = Modifiers,
        .repeat_info = RepeatInfo,
    };
};

// The default timing holds until a repeat_info event replaces it. Keys report nothing before the
// first usable keymap arrives.
TKeyboard::TKeyboard(wl_keyboard* keyboard, TInput& input)
    : keyboard_(keyboard), input_(input), context_(xkb::NewQuietContext()),
      repeat_(RepeatTimingFor(DefaultRate, DefaultDelayMs)) {
    wl_keyboard_add_listener(keyboard_, &TListener::Table, this);
}

// No leave or modifiers event can follow once the device is gone, so focus and flags are cleared
// here; a held Shift would otherwise stick.
TKeyboard::~TKeyboard() {
    input_.KeyboardLeft();
    input_.Modifiers(0);
    // An older compositor does not know the release request, so there only the client's side is
    // freed.
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
        wl_keyboard_release(keyboard_);
    } else {
        wl_keyboard_destroy(keyboard_);
    }
}

void TKeyboard::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
    // The descriptor is ours to close on every path. A mapping outlives it, so closing at the end
    // does no harm.
    const TUniqueFd owned(fd);
    // A size of 0 would make size - 1 below wrap round to a huge length.
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || context_ == nullptr || size == 0) {
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text == MAP_FAILED) {
        return;
    }
    // The text ends in a NUL byte that size counts.
    xkb_keymap* keymap =
        xkb_keymap_new_from_buffer(context_.get(), static_cast<const char*>(text), size - 1,
                                   XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The compiled keymap does not refer to the text, so the mapping can go whether or not
    // compiling worked.
    munmap(text, size);
    if (keymap == nullptr) {
        return; // keep the keymap we had
    }
    keymap_.reset(keymap);
    // The new state starts with no modifiers held, until the next modifiers event. It keeps its
    // own reference to the keymap.
    xkbState_.reset(xkb_state_new(keymap));
}

// The newest key takes over the repeat. One that the keymap marks as not repeating, as Shift
// usually is, still ends the repeat of the key before it.
void TKeyboard::Press(std::uint32_t key) {
    Report(key);
    StopRepeat();
    if (repeat_ && keymap_ && xkb_keymap_key_repeats(keymap_.get(), key + EvdevToXkb) != 0) {
        repeatingKey_ = key;
        timer_.Arm(*repeat_);
    }
}

// Hold A, then B, and let go of A: B goes on repeating. Letting go of B stops the repeat, and A
// does not resume.
void TKeyboard::Release(std::uint32_t key) {
    if (repeatingKey_ == key) {
        StopRepeat();
    }
}

void TKeyboard::Report(std::uint32_t key) {
    if (xkbState_) {
        // The keysym is looked up at each call, so a repeat follows Shift being pressed or
        // released in the meantime.
        input_.Key(xkb_state_key_get_one_sym(xkbState_.get(), key + EvdevToXkb));
    }
}

void TKeyboard::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                          std::uint32_t group) {
    if (!xkbState_) {
        return;
    }
    // The compositor sends complete masks, so the state is replaced from them and key presses
    // never update it here. The group goes in as the locked layout, with the other two layouts at
    // 0.
    xkb_state_update_mask(xkbState_.get(), depressed, latched, locked, 0, 0, group);
    const auto active = [this](const char* name) {
        // The call gives -1 for a modifier the keymap lacks, which must not count as held.
        return xkb_state_mod_name_is_active(xkbState_.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    const auto flag = [&active](const char* name, TShiftFlag bit) {
        return active(name) ? static_cast<unsigned>(bit) : 0U;
    };
    input_.Modifiers(static_cast<std::uint8_t>(flag(XKB_MOD_NAME_SHIFT, ssShift) |
                                               flag(XKB_MOD_NAME_CTRL, ssCtrl) |
                                               flag(XKB_MOD_NAME_ALT, ssAlt)));
}

void TKeyboard::OnRepeatTimer() {
    // The ticks are read even when no key repeats, or the descriptor would stay readable and wake
    // the loop again. At 40 ms, a stall of one second owes 25 repeats; 8 are raised and 17
    // dropped.
    const std::uint64_t ticks = std::min(timer_.TakeTicks(), MostRepeatsAtOnce);
    if (!repeatingKey_) {
        return;
    }
    for (std::uint64_t i = 0; i < ticks; ++i) {
        Report(*repeatingKey_);
    }
}

void TKeyboard::StopRepeat() {
    repeatingKey_.reset();
    timer_.Disarm();
}

struct TPointer::TListener {
    static TPointer& Of(void* data) { return *static_cast<TPointer*>(data); }

    static void Enter(void* data, wl_pointer* /*pointer*/, std::uint32_t serial,
                      wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        Of(data).Enter(serial, surface, x, y);
    }
    static void Leave(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                      wl_surface* /*surface*/) {
        Of(data).input_.PointerLeft();
    }
    static void Motion(void* data, wl_pointer* /*pointer*/, std::uint32_t /*time*/, wl_fixed_t x,
                       wl_fixed_t y) {
        // Wayland sends positions in 256ths, so a raw 2688 arrives as 10.5.
        Of(data).input_.PointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void Button(void* data, wl_pointer* /*pointer*/, std::uint32_t /*serial*/,
                       std::uint32_t /*time*/, std::uint32_t button, std::uint32_t state) {
        Of(data).input_.Button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    }
    // Events we have no use for still need a function, since libwayland aborts the program on a
    // null entry.
    static void Axis(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                     std::uint32_t /*axis*/, wl_fixed_t /*value*/) {}
    static void Frame(void* /*data*/, wl_pointer* /*pointer*/) {}
    static void AxisSource(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*source*/) {}
    static void AxisStop(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*time*/,
                         std::uint32_t /*axis*/) {}
    static void AxisDiscrete(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                             std::int32_t /*discrete*/) {}
    static void AxisValue120(void* /*data*/, wl_pointer* /*pointer*/, std::uint32_t /*axis*/,
                             std::int32_t /*value*/) {}

    static constexpr wl_pointer_listener Table{
        .enter = Enter,
        .leave = Leave,
        .motion = Motion,
        .button = Button,
        .axis = Axis,
        .frame = Frame,
        .axis_source = AxisSource,
        .axis_stop = AxisStop,
        .axis_discrete = AxisDiscrete,
        .axis_value120 = AxisValue120,
    };
};

TPointer::TPointer(wl_pointer* pointer, wl_compositor* compositor, wl_shm* shm, TInput& input)
    : pointer_(pointer), compositor_(compositor), shm_(shm), input_(input) {
    wl_pointer_add_listener(pointer_, &TListener::Table, this);
}

TPointer::~TPointer() {
    // The releases of buttons still held will not be seen any more, so the held flags are cleared
    // along with the pointer's window.
    input_.PointerLeft();
    input_.PointerGone();
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
        wl_pointer_release(pointer_);
    } else {
        wl_pointer_destroy(pointer_);
    }
}

// The cursor is undefined after each enter, so it is set every time, and with this event's serial,
// as the compositor ignores a stale one.
void TPointer::Enter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    if (const auto scale =
            input_.PointerEntered(surface, wl_fixed_to_double(x), wl_fixed_to_double(y))) {
        ShowArrow(serial, *scale);
    }
}

void TPointer::ShowArrow(std::uint32_t serial, double pixelScale) {
    // Cursor images come in whole scales; a fractional one takes the next larger.
    const int scale = static_cast<int>(std::ceil(pixelScale));
    // themeScale_ starts at 0, so the first call loads. A size of 24 at scale 1.5 asks for 48
    // pixels. The scale is recorded even when loading fails, so the load is not tried again until
    // the scale changes.
    if (themeScale_ != scale) {
        const auto settings = cursor::CursorSettingsFromEnvironment();
        theme_.reset(wl_cursor_theme_load(settings.Theme ? settings.Theme->c_str() : nullptr,
                                          settings.Size * scale, shm_));
        themeScale_ = scale;
    }
    wl_cursor* cursor = nullptr;
    if (theme_) {
        cursor = wl_cursor_theme_get_cursor(theme_.get(), "left_ptr");
    }
    if (cursor == nullptr || cursor->image_count == 0) {
        return; // the compositor keeps whatever it shows
    }
    // Only the first image is shown, so an animated cursor stands still.
    wl_cursor_image* image = std::span(cursor->images, cursor->image_count).front();
    // A theme without the size asked for hands out another; keep it whole on the surface.
    const auto fits = [image](int by) {
        return image->width % static_cast<unsigned>(by) == 0 &&
               image->height % static_cast<unsigned>(by) == 0;
    };
    // The protocol wants buffer sides divisible by the scale. At scale 2 a 48-pixel image goes out
    // as 24 logical pixels; a 33-pixel one falls back to scale 1 and looks larger.
    const int bufferScale = fits(scale) ? scale : 1;
    if (!cursorSurface_) {
        cursorSurface_.reset(wl_compositor_create_surface(compositor_));
    }
    wl_surface* surface = cursorSurface_.get();
    wl_surface_set_buffer_scale(surface, bufferScale);
    // The buffer belongs to the theme and is not ours to destroy.
    wl_surface_attach(surface, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(surface);
    // The hotspot is in logical pixels: image pixel 9 at buffer scale 2 becomes 4.
    wl_pointer_set_cursor(pointer_, serial, surface,
                          static_cast<std::int32_t>(image->hotspot_x) / bufferScale,
                          static_cast<std::int32_t>(image->hotspot_y) / bufferScale);
}

struct TSeat::TListener {
    static void Capabilities(void* data, wl_seat* /*seat*/, std::uint32_t capabilities) {
        static_cast<TSeat*>(data)->Capabilities(capabilities);
    }
    static void Name(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}

    static constexpr wl_seat_listener Table{.capabilities = Capabilities, .name = Name};
};

// Makes no devices yet; they follow from the first capabilities event.
TSeat::TSeat(wl_seat* seat, std::uint32_t name, wl_compositor* compositor, wl_shm* shm,
             TInput& input)
    : seat_(seat), name_(name), compositor_(compositor), shm_(shm), input_(input) {
    wl_seat_add_listener(seat_, &TListener::Table, this);
}

TSeat::~TSeat() {
    // Members would be destroyed only after this body, when the seat is already released, so the
    // devices made from it are dropped first.
    keyboard_.reset();
    pointer_.reset();
    if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) {
        wl_seat_release(seat_);
    } else {
        wl_seat_destroy(seat_);
    }
}

// The event carries the full set, not a change. Going from 3 (pointer and keyboard) to 1 drops the
// keyboard and leaves the pointer object, with its loaded theme, as it was.
void TSeat::Capabilities(std::uint32_t capabilities) {
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (keyboard && !keyboard_) {
        keyboard_ = std::make_unique<TKeyboard>(wl_seat_get_keyboard(seat_), input_);
    } else if (!keyboard) {
        keyboard_.reset();
    }
    if (pointer && !pointer_) {
        pointer_ =
            std::make_unique<TPointer>(wl_seat_get_pointer(seat_), compositor_, shm_, input_);
    } else if (!pointer) {
        pointer_.reset();
    }
}

} // namespace forms::wayland
