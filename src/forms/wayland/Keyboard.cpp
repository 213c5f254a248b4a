/*
 * Turns a wl_keyboard's events into keysyms, modifier flags and repeats for the input. The
 * compositor's keymap builds an xkb state, modifier events update that state, and each press is
 * looked up in it, so nothing is reported before a usable keymap has come. A press also arms the
 * timer with the current repeat timing; OnRepeatTimer then reports the same key again until a
 * release, another press or the loss of focus stops it.
 */
#include "forms/wayland/Keyboard.h"

#include "forms/wayland/Handles.h"
#include "forms/xkb/Context.h"

#include <algorithm>
#include <sys/mman.h>
#include <wayland-client.h>

namespace forms::wayland {

namespace {

// What a compositor without repeat_info (wl_keyboard before version 4) gets: X's defaults.
constexpr std::int32_t DefaultRate = 25;
constexpr std::int32_t DefaultDelayMs = 660;
// Repeats owed after a long stall are not all worth raising.
constexpr std::uint64_t MostRepeatsAtOnce = 8;
// evdev key codes are xkb key codes less 8.
constexpr std::uint32_t EvdevToXkb = 8;

} // namespace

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
        // Keys still down when focus leaves send no release here, so the repeat would otherwise go
        // on without end.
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
        // A new timing counts from the next press, as a timer already running is not armed again;
        // only a rate that switches repeat off stops the key held now.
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

TKeyboard::TKeyboard(wl_keyboard* keyboard, TInput& input)
    : keyboard_(keyboard), input_(input), context_(xkb::NewQuietContext()),
      repeat_(RepeatTimingFor(DefaultRate, DefaultDelayMs)) {
    wl_keyboard_add_listener(keyboard_, &TListener::Table, this);
}

// The input hears that focus and modifiers are gone first, so that no Shift or Ctrl stays held
// after the keyboard. Only later protocol versions know the release request; for older ones the
// proxy is just destroyed on our side.
TKeyboard::~TKeyboard() {
    input_.KeyboardLeft();
    input_.Modifiers(0);
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
        wl_keyboard_release(keyboard_);
    } else {
        wl_keyboard_destroy(keyboard_);
    }
}

void TKeyboard::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
    const TUniqueFd owned(fd);
    // A size of zero must stop here: it cannot be mapped, and size - 1 below would wrap round.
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
    // The compiled keymap keeps no reference to the text, so the mapping can go whether or not
    // compiling succeeded.
    munmap(text, size);
    if (keymap == nullptr) {
        return; // keep the keymap we had
    }
    keymap_.reset(keymap);
    // The new state starts with no modifiers set, until the next modifiers event fills them in.
    xkbState_.reset(xkb_state_new(keymap));
}

void TKeyboard::Press(std::uint32_t key) {
    Report(key);
    // The latest press takes over the repeat: even a key that does not repeat itself ends that of
    // the key held before it.
    StopRepeat();
    if (repeat_ && keymap_ && xkb_keymap_key_repeats(keymap_.get(), key + EvdevToXkb) != 0) {
        repeatingKey_ = key;
        timer_.Arm(*repeat_);
    }
}

void TKeyboard::Release(std::uint32_t key) {
    // With A held, then B pressed, releasing A leaves B repeating.
    if (repeatingKey_ == key) {
        StopRepeat();
    }
}

void TKeyboard::Report(std::uint32_t key) {
    if (xkbState_) {
        // The keysym is looked up anew each time, so a repeat follows modifiers changed during the
        // hold. Evdev code 30, for one, is looked up as xkb code 38.
        input_.Key(xkb_state_key_get_one_sym(xkbState_.get(), key + EvdevToXkb));
    }
}

void TKeyboard::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                          std::uint32_t group) {
    if (!xkbState_) {
        return;
    }
    xkb_state_update_mask(xkbState_.get(), depressed, latched, locked, 0, 0, group);
    const auto active = [this](const char* name) {
        // The call gives -1 for a modifier the keymap does not name, which must count as inactive,
        // hence the comparison with 0.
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
    // The ticks are taken before the key is checked, so expirations left over from a stopped
    // repeat are used up too. With 20 ticks owed, 8 are reported and 12 dropped.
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

} // namespace forms::wayland
