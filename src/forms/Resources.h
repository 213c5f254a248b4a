#pragma once

#include <optional>
#include <string_view>

namespace forms {

// Data linked into the program under a name: the icon, the form descriptions.
void RegisterResource(std::string_view name, std::string_view data);
[[nodiscard]] std::optional<std::string_view> FindResource(std::string_view name);

// Registers a resource while the program starts, from generated code.
struct TResourceRegistration {
    TResourceRegistration(std::string_view name, std::string_view data) {
        RegisterResource(name, data);
    }
};

} // namespace forms
