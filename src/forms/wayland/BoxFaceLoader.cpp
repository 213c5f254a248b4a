#include "forms/wayland/BoxFaceLoader.h"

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

namespace forms::wayland {

namespace {

std::filesystem::path ExecutableDir() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

void* OpenModule() {
    const std::filesystem::path exeDir = ExecutableDir();
    const std::array<std::filesystem::path, 3> dirs{exeDir, exeDir / VESKORA_MODULE_RELDIR,
                                                    VESKORA_MODULE_DIR};
    for (const auto& dir : dirs) {
        if (dir.empty() || dir.is_relative()) {
            continue;
        }
        const std::string path = (dir / BoxFaceModuleName).string();
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
    }
    return nullptr;
}

} // namespace

const TBoxFaceApi* TBoxFaceLoader::Api() {
    if (tried_) {
        return api_;
    }
    tried_ = true;
    void* handle = OpenModule();
    if (handle == nullptr) {
        return nullptr;
    }
    // POSIX guarantees that a function's address survives the trip through void*.
    auto entry = reinterpret_cast<TBoxFaceEntry>(dlsym(handle, BoxFaceEntryName));
    const TBoxFaceApi* api = entry != nullptr ? entry() : nullptr;
    if (api != nullptr && api->Version == BoxFaceApiVersion) {
        api_ = api;
    }
    return api_;
}

} // namespace forms::wayland
