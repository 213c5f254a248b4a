/*
 * Writes the properties that describe a top-level window, in three groups (names, process,
 * placement) and then the icon. The values come from the window's parameters, its bounds and the
 * running process, and each goes out through the same property writer without a reply being read.
 */
#include "forms/x11/WindowProperties.h"

#include "forms/xcb/WmHints.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace forms::x11 {

namespace {

// The array starts zeroed and its last byte is withheld from gethostname, so even a truncated name
// ends in a NUL. A failure gives an empty string.
[[nodiscard]] std::string HostName() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    return name.data();
}

// The cast matters where char is signed: byte 0xC3 would be negative there and pass as below 0x80.
// An empty string counts as ASCII.
[[nodiscard]] bool IsAscii(const std::string& s) {
    return std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80U; });
}

void WriteNames(const xcb::TPropertyWriter& writer, const xcb::TAtoms& atoms,
                const TWindowParams& params) {
    // The old properties are Latin-1; a title beyond ASCII goes there as UTF-8, as toolkits do.
    const xcb_atom_t legacyType =
        IsAscii(params.Title) ? xcb_atom_t{XCB_ATOM_STRING} : atoms.Utf8String;
    writer.Bytes(XCB_ATOM_WM_NAME, legacyType, params.Title);
    writer.Bytes(XCB_ATOM_WM_ICON_NAME, legacyType, params.Title);
    writer.Bytes(atoms.NetWmName, atoms.Utf8String, params.Title);
    writer.Bytes(atoms.NetWmIconName, atoms.Utf8String, params.Title);
    // WM_CLASS holds two strings, instance then class, each ended by its own NUL: "app" and "Game"
    // make 9 bytes.
    std::string windowClass = params.AppId;
    windowClass.push_back('\0');
    windowClass += params.Title;
    windowClass.push_back('\0');
    writer.Bytes(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, windowClass);
}

void WriteProcess(const xcb::TPropertyWriter& writer, const xcb::TAtoms& atoms) {
    writer.Bytes(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, HostName());
    const std::array<std::uint32_t, 1> pid{static_cast<std::uint32_t>(getpid())};
    writer.Words(atoms.NetWmPid, XCB_ATOM_CARDINAL, pid);
    // Listing WM_DELETE_WINDOW makes a close request arrive as a client message instead of the
    // window manager cutting the connection. Listing the ping obliges the event loop to answer it.
    const std::array<std::uint32_t, 2> protocols{atoms.WmDeleteWindow, atoms.NetWmPing};
    writer.Words(atoms.WmProtocols, XCB_ATOM_ATOM, protocols);
}

void WritePlacement(const xcb::TPropertyWriter& writer, const xcb::TAtoms& atoms,
                    const TWindowParams& params, const TRect& bounds) {
    writer.Words(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, xcb::NormalHints(bounds, false));
    writer.Words(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, xcb::FocusHints());
    writer.Words(atoms.MotifWmHints, atoms.MotifWmHints, xcb::NoDecorations());
    const std::array<std::uint32_t, 1> type{atoms.NetWmWindowTypeNormal};
    writer.Words(atoms.NetWmWindowType, XCB_ATOM_ATOM, type);
    // Writing the state directly works only before the window is mapped; afterwards a window
    // manager expects a client message to the root.
    if (params.Maximized) {
        // Fullscreen rather than maximized: it covers panels too, and changes no video mode.
        const std::array<std::uint32_t, 1> state{atoms.NetWmStateFullscreen};
        writer.Words(atoms.NetWmState, XCB_ATOM_ATOM, state);
        // The value 1 asks a compositor to leave this window uncomposited.
        const std::array<std::uint32_t, 1> bypass{1};
        writer.Words(atoms.NetWmBypassCompositor, XCB_ATOM_CARDINAL, bypass);
    }
}

} // namespace

void WriteWindowProperties(const xcb::TPropertyWriter& writer, const xcb::TAtoms& atoms,
                           const TWindowParams& params, const TRect& bounds) {
    WriteNames(writer, atoms, params);
    WriteProcess(writer, atoms);
    WritePlacement(writer, atoms, params, bounds);
    if (params.Icon != nullptr && !params.Icon->IsEmpty()) {
        writer.Words(atoms.NetWmIcon, XCB_ATOM_CARDINAL, xcb::IconProperty(*params.Icon));
    }
}

} // namespace forms::x11
