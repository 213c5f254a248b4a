#pragma once

#include <string>

namespace xharness {

// The full path of name in PATH (or name itself when it has a slash); throws when not found.
[[nodiscard]] std::string FindExecutable(const std::string& name);

} // namespace xharness
