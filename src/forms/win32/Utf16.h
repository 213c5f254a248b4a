#pragma once

#include <string>
#include <string_view>

namespace forms::win32 {

// UTF-8, as the form library holds text, to UTF-16, as the Win32 API takes it. A byte that
// is not UTF-8 becomes U+FFFD rather than losing the rest of the text.
[[nodiscard]] std::wstring Utf16Of(std::string_view utf8);

} // namespace forms::win32
