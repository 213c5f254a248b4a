#include "forms/Resources.h"

#include "forms/StoredResources.h"

#include <map>
#include <string>

namespace forms {

namespace {

// Filled while the program starts, before main; read-only afterwards.
std::map<std::string, std::string_view, std::less<>>& Table() {
    static std::map<std::string, std::string_view, std::less<>> table;
    return table;
}

} // namespace

void RegisterResource(std::string_view name, std::string_view data) {
    Table().insert_or_assign(std::string(name), data);
}

std::optional<std::string_view> FindResource(std::string_view name) {
    const auto& table = Table();
    auto it = table.find(name);
    if (it == table.end()) {
        return FindStoredResource(name);
    }
    return it->second;
}

} // namespace forms
