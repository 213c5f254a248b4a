#pragma once

#include <optional>
#include <string_view>

// A raw data resource of the program's own executable, by the name the build gave it (not
// case-sensitive): where Windows keeps the resources the form library looks up.
[[nodiscard]] std::optional<std::string_view> FindExecutableResource(std::string_view name);
