#pragma once

#include <optional>
#include <string_view>

namespace forms {

// A resource the platform stores with the program outside the registered table (the
// resources of a Windows executable); one implementation per platform.
[[nodiscard]] std::optional<std::string_view> FindStoredResource(std::string_view name);

} // namespace forms
