/*
 * Reads the cursor's theme and size from the environment afresh on each call. An unset theme stays
 * without a value, while a missing or unusable size becomes the default.
 */
#include "forms/cursor/CursorSettings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace forms::cursor {

namespace {

[[nodiscard]] int SizeOf(const char* text) {
    if (text == nullptr) {
        return DefaultCursorSize;
    }
    // Not a number, or a number with more after it, is no size.
    const std::string_view size(text);
    int value = 0;
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), value);
    // "32" gives 32. "32px" stops before the end, "0" and "-5" are not positive and a number too
    // big for int is an error, so these give the default.
    return error == std::errc{} && end == size.data() + size.size() && value > 0
               ? value
               : DefaultCursorSize;
}

} // namespace

TCursorSettings CursorSettingsFromEnvironment() {
    TCursorSettings settings;
    if (const char* theme = std::getenv("XCURSOR_THEME")) {
        settings.Theme = theme;
    }
    settings.Size = SizeOf(std::getenv("XCURSOR_SIZE"));
    return settings;
}

} // namespace forms::cursor
