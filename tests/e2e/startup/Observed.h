#pragma once

#include "RequestRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace startup_e2e {

// The atoms the observation looks for, interned by the test.
struct StartupAtoms {
    xcb_atom_t StartupId = XCB_ATOM_NONE;
    xcb_atom_t UserTime = XCB_ATOM_NONE;
    xcb_atom_t InfoBegin = XCB_ATOM_NONE;
    xcb_atom_t Info = XCB_ATOM_NONE;
    xcb_atom_t ActiveWindow = XCB_ATOM_NONE;
};

// What the program did with its window, in the server's order, as indexes into its record.
struct Observed {
    struct Value {
        std::size_t At = 0;
        std::string Text;       // of _NET_STARTUP_ID, or an X message
        std::uint32_t Word = 0; // of _NET_WM_USER_TIME, or the activation request's time
    };
    std::optional<Value> StartupId; // the first write of _NET_STARTUP_ID on the window
    std::optional<Value> UserTime;  // the first write of _NET_WM_USER_TIME
    std::optional<std::size_t> MapRequest;
    std::optional<std::size_t> Mapped; // MapNotify delivered to the program
    std::vector<Value> Messages;       // X messages sent to the root, whole
    std::optional<Value> Activation;   // the first _NET_ACTIVE_WINDOW request
    std::string Chunking;              // what was wrong with the messages' pieces, if anything

    // "ChangeProperty _NET_STARTUP_ID @3, MapWindow @5, ..." for a message.
    [[nodiscard]] std::string Describe() const;
};

[[nodiscard]] Observed Observe(const std::vector<Recorded>& records, xcb_window_t window,
                               xcb_window_t root, const StartupAtoms& atoms);

} // namespace startup_e2e
