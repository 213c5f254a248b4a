/*
 * Holds environment variables in a map by name, filled from this process or by hand, and turns
 * them back into strings for a child. Changes touch only the map, not this process.
 */
#include "xharness/Environment.h"

#include <unistd.h>

namespace xharness {

Environment Environment::Inherited() {
    Environment env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Only the first equals sign splits, so "A=b=c" gives the name A and the value "b=c".
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            env.vars_[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    return env;
}

Environment& Environment::Set(const std::string& name, const std::string& value) {
    vars_[name] = value;
    return *this;
}

Environment& Environment::Unset(const std::string& name) {
    vars_.erase(name);
    return *this;
}

std::vector<std::string> Environment::Entries() const {
    std::vector<std::string> entries;
    entries.reserve(vars_.size());
    for (const auto& [name, value] : vars_) {
        entries.push_back(name);
        entries.back().append("=").append(value);
    }
    return entries;
}

} // namespace xharness
