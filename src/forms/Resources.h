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

// Where a name the table lacks is looked for next: a store the platform keeps the program's
// resources in (a Windows executable's own), handed in by the program's platform part.
// Without one, the table is all there is.
using TResourceStore = std::optional<std::string_view> (*)(std::string_view name);
void UseResourceStore(TResourceStore store);

// Hands in the store while the program starts, from generated code.
struct TResourceStoreUse {
    explicit TResourceStoreUse(TResourceStore store) { UseResourceStore(store); }
};

} // namespace forms
