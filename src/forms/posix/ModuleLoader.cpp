/*
 * Turns a module's file name into an open dlopen handle by trying three directories in turn, and
 * looks names up in it. The first Symbol call runs the search, and later ones reuse its outcome.
 */
#include "forms/posix/ModuleLoader.h"

#include <array>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef VESKORA_MODULE_DIR
#define VESKORA_MODULE_DIR "/usr/local/lib/veskora"
#endif
#ifndef VESKORA_MODULE_RELDIR
#define VESKORA_MODULE_RELDIR "../lib/veskora"
#endif

namespace forms::posix {

namespace {

[[nodiscard]] std::filesystem::path ExecutableDir() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

[[nodiscard]] void* OpenModule(const char* fileName) {
    const std::filesystem::path exeDir = ExecutableDir();
    const std::array<std::filesystem::path, 3> dirs{exeDir, exeDir / VESKORA_MODULE_RELDIR,
                                                    VESKORA_MODULE_DIR};
    for (const auto& dir : dirs) {
        // When the link cannot be read, exeDir is empty and the second entry relative. Both are
        // skipped, since a relative path would depend on the working directory.
        if (dir.empty() || dir.is_relative()) {
            continue;
        }
        const std::string path = (dir / fileName).string();
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
    }
    return nullptr;
}

} // namespace

void* TModuleLoader::Symbol(const char* name) {
    if (!tried_) {
        // Set whatever the outcome, so a failed search is not repeated on each lookup.
        tried_ = true;
        handle_ = OpenModule(fileName_);
    }
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

} // namespace forms::posix
