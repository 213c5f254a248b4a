#pragma once

#include <string>
#include <string_view>

namespace forms::console {

// The keyboard a console user has set up, as XKB names; an empty one is left to xkbcommon,
// which takes it from XKB_DEFAULT_MODEL and the rest, else its own defaults.
struct TKeyboardSettings {
    std::string Model;
    std::string Layout;
    std::string Variant;
    std::string Options;
    friend bool operator==(const TKeyboardSettings&, const TKeyboardSettings&) = default;
};

// The XKBMODEL, XKBLAYOUT, XKBVARIANT and XKBOPTIONS assignments of a shell-style settings
// file (Debian's /etc/default/keyboard): quoted or bare values, comments, the last one set
// winning. Anything else in it is left alone.
[[nodiscard]] TKeyboardSettings ParseKeyboardSettings(std::string_view text);

// The system's settings file; empty names when it is not there.
[[nodiscard]] TKeyboardSettings SystemKeyboardSettings();

} // namespace forms::console
