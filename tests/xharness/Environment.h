#pragma once

#include <map>
#include <string>
#include <vector>

namespace xharness {

// The environment a child process gets: by default a copy of ours, changed by name.
class Environment {
  public:
    // A copy of this process's environment.
    static Environment Inherited();
    // Nothing at all.
    static Environment Empty() { return Environment{}; }

    Environment& Set(const std::string& name, const std::string& value);
    Environment& Unset(const std::string& name);
    [[nodiscard]] bool Has(const std::string& name) const { return vars_.contains(name); }

    // "NAME=value" strings, as execve wants them.
    [[nodiscard]] std::vector<std::string> Entries() const;

  private:
    std::map<std::string, std::string> vars_;
};

} // namespace xharness
