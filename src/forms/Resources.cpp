/*
 * Finds resource bytes by name, first in a table filled by registration, then through one optional
 * store function; a registered name therefore hides the store's.
 */
#include "forms/Resources.h"

#include <map>
#include <string>

namespace forms {

namespace {

// Filled while the program starts, before main; read-only afterwards.
std::map<std::string, std::string_view, std::less<>>& Table() {
    // Built on first call, so registrations running during static initialization in other files
    // find it ready.
    static std::map<std::string, std::string_view, std::less<>> table;
    return table;
}

TResourceStore& Store() {
    static TResourceStore store = nullptr;
    return store;
}

} // namespace

void RegisterResource(std::string_view name, std::string_view data) {
    // The name is copied but the data is only viewed, so its bytes must outlive the table; a
    // repeated name replaces the earlier entry.
    Table().insert_or_assign(std::string(name), data);
}

void UseResourceStore(TResourceStore store) {
    Store() = store;
}

std::optional<std::string_view> FindResource(std::string_view name) {
    const auto& table = Table();
    auto it = table.find(name);
    if (it != table.end()) {
        return it->second;
    }
    if (TResourceStore store = Store()) {
        return store(name);
    }
    return std::nullopt;
}

} // namespace forms
