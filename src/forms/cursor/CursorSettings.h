#pragma once

#include <optional>
#include <string>

namespace forms::cursor {

// The side cursor images are drawn at when nothing names one: the common desktop default.
inline constexpr int DefaultCursorSize = 24;

// The cursor the user asks for through the environment, as the Xcursor library reads it:
// XCURSOR_THEME as it stands (unset is no theme; set but empty is kept, as each system has
// its own answer to it), and XCURSOR_SIZE when it is a whole positive number and nothing
// more, else DefaultCursorSize.
struct TCursorSettings {
    std::optional<std::string> Theme;
    int Size = DefaultCursorSize;
};

[[nodiscard]] TCursorSettings CursorSettingsFromEnvironment();

} // namespace forms::cursor
