/*
 * Resolves a fixed table of atom names into the fields of a TAtoms. The table pairs each name with
 * the address of its field; one loop sends the requests, and a second takes the replies in the
 * same order and stores them through those addresses.
 */
#include "forms/xcb/Atoms.h"

#include "forms/xcb/Reply.h"

#include <array>
#include <string_view>
#include <utility>

namespace forms::xcb {

TAtoms TAtoms::Intern(xcb_connection_t* connection) {
    TAtoms atoms;
    // The count must match the rows: a larger one leaves a null pointer for the reply loop to
    // write through.
    const std::array<std::pair<std::string_view, xcb_atom_t*>, 16> names{{
        {"WM_PROTOCOLS", &atoms.WmProtocols},
        {"WM_DELETE_WINDOW", &atoms.WmDeleteWindow},
        {"_NET_WM_PING", &atoms.NetWmPing},
        {"_NET_WM_NAME", &atoms.NetWmName},
        {"_NET_WM_ICON_NAME", &atoms.NetWmIconName},
        {"_NET_WM_ICON", &atoms.NetWmIcon},
        {"_NET_WM_PID", &atoms.NetWmPid},
        {"_NET_WM_STATE", &atoms.NetWmState},
        {"_NET_WM_STATE_FULLSCREEN", &atoms.NetWmStateFullscreen},
        {"_NET_WM_STATE_MODAL", &atoms.NetWmStateModal},
        {"_NET_WM_WINDOW_TYPE", &atoms.NetWmWindowType},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &atoms.NetWmWindowTypeNormal},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &atoms.NetWmWindowTypeDialog},
        {"_NET_WM_BYPASS_COMPOSITOR", &atoms.NetWmBypassCompositor},
        {"_MOTIF_WM_HINTS", &atoms.MotifWmHints},
        {"UTF8_STRING", &atoms.Utf8String},
    }};
    // All requests first, then all replies: one round trip for the lot.
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The 0 is only_if_exists: a name new to the server is created.
        cookies.at(i) =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(names.at(i).first.size()),
                            names.at(i).first.data());
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies.at(i), nullptr));
        // Without a reply the field keeps XCB_ATOM_NONE, and the others are still filled.
        if (reply) {
            *names.at(i).second = reply->atom;
        }
    }
    return atoms;
}

} // namespace forms::xcb
