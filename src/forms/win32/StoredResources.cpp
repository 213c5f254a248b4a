#include "forms/StoredResources.h"

#include "forms/win32/Utf16.h"
#include "forms/win32/WinApi.h"

namespace forms {

// Raw data resources of the program's own file, named as the build named them; resource
// names are not case-sensitive.
std::optional<std::string_view> FindStoredResource(std::string_view name) {
    const std::wstring wide = win32::Utf16Of(name);
    HMODULE program = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(program, wide.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (found == nullptr) {
        return std::nullopt;
    }
    HGLOBAL loaded = LoadResource(program, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    return std::string_view(static_cast<const char*>(data), SizeofResource(program, found));
}

} // namespace forms
