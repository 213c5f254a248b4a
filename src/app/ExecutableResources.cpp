/*
 * Looks up a raw data resource in the running executable by its UTF-8 name and returns a view of
 * its bytes, or nullopt when any lookup step fails.
 */
#include "ExecutableResources.h"

#include "forms/win32/Utf16.h"
#include "forms/win32/WinApi.h"

std::optional<std::string_view> FindExecutableResource(std::string_view name) {
    const std::wstring wide = forms::win32::Utf16Of(name);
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
    // Points into the loaded module, so nothing is copied or freed.
    return std::string_view(static_cast<const char*>(data), SizeofResource(program, found));
}
