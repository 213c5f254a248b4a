#pragma once

#include <cstdint>

namespace forms::posix {

// Finds and opens one of the program's private modules on first use: next to the executable
// (the build tree), then in the module directory relative to the executable (installed, under
// any prefix), then in the configured one. Once loaded it stays for the life of the process:
// the GLib-based libraries a module pulls in cannot be unloaded safely.
class TModuleLoader {
  public:
    explicit TModuleLoader(const char* fileName) : fileName_(fileName) {}

    // The address of name in the module; nullptr when the module or the name is missing.
    [[nodiscard]] void* Symbol(const char* name);

    // The interface a module's entry point returns, if it speaks the version asked for.
    template <class Api>
    [[nodiscard]] const Api* EntryApi(const char* entryName, std::uint32_t version) {
        using TEntry = const Api* (*)();
        // POSIX guarantees that a function's address survives the trip through void*.
        auto entry = reinterpret_cast<TEntry>(Symbol(entryName)); // NOLINT(*-reinterpret-cast)
        const Api* api = entry != nullptr ? entry() : nullptr;
        return api != nullptr && api->Version == version ? api : nullptr;
    }

  private:
    const char* fileName_;
    void* handle_ = nullptr;
    bool tried_ = false;
};

} // namespace forms::posix
