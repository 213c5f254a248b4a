/*
 * A plain value of atom numbers with a static function that fills it from a connection; the
 * numbers mean something only on the server that gave them.
 */
#pragma once

#include <xcb/xcb.h>

namespace forms::xcb {

// The atoms the window system names, interned together in one round trip.
struct TAtoms {
    xcb_atom_t WmProtocols = XCB_ATOM_NONE;
    xcb_atom_t WmDeleteWindow = XCB_ATOM_NONE;
    xcb_atom_t NetWmPing = XCB_ATOM_NONE;
    xcb_atom_t NetWmName = XCB_ATOM_NONE;
    xcb_atom_t NetWmIconName = XCB_ATOM_NONE;
    xcb_atom_t NetWmIcon = XCB_ATOM_NONE;
    xcb_atom_t NetWmPid = XCB_ATOM_NONE;
    xcb_atom_t NetWmState = XCB_ATOM_NONE;
    xcb_atom_t NetWmStateFullscreen = XCB_ATOM_NONE;
    xcb_atom_t NetWmStateModal = XCB_ATOM_NONE;
    xcb_atom_t NetWmWindowType = XCB_ATOM_NONE;
    xcb_atom_t NetWmWindowTypeNormal = XCB_ATOM_NONE;
    xcb_atom_t NetWmWindowTypeDialog = XCB_ATOM_NONE;
    xcb_atom_t NetWmBypassCompositor = XCB_ATOM_NONE;
    xcb_atom_t MotifWmHints = XCB_ATOM_NONE;
    xcb_atom_t Utf8String = XCB_ATOM_NONE;

    // Blocks until the server has answered; a failure shows only as a field left at XCB_ATOM_NONE.
    [[nodiscard]] static TAtoms Intern(xcb_connection_t* connection);
};

} // namespace forms::xcb
