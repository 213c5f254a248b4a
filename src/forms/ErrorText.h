#pragma once

#include <string>
#include <string_view>

namespace forms {

// Adds a full stop unless the message is empty or its last byte is "." or sorts below it.
[[nodiscard]] std::string WithFullStop(std::string_view message);

} // namespace forms
