#include "forms/StoredResources.h"

namespace forms {

// Off Windows the build links every resource in as code, so all of them are in the table.
std::optional<std::string_view> FindStoredResource(std::string_view /*name*/) {
    return std::nullopt;
}

} // namespace forms
