/*
 * Measures the text first, then converts it into a string of exactly that size; empty or over-long
 * input gives an empty string.
 */
#include "forms/win32/Utf16.h"

#include "forms/win32/WinApi.h"

#include <limits>

namespace forms::win32 {

std::wstring Utf16Of(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return {};
    }
    const int bytes = static_cast<int>(utf8.size());
    // The explicit length adds no terminator: bytes C3 A9 give 1 unit.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
    if (units <= 0) {
        return {};
    }
    std::wstring out(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, out.data(), units);
    return out;
}

} // namespace forms::win32
