#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <xcb/xcb.h>

namespace forms::xcb {

// What every XCB event shares. The top bit of an event's response type marks one sent by another
// client (SendEvent); it is handled as the event it carries.
inline constexpr std::uint8_t SentEventFlagMask = 0x7F;

// The event's type, whoever sent it.
[[nodiscard]] inline std::uint8_t ResponseTypeOf(const xcb_generic_event_t& event) {
    return static_cast<std::uint8_t>(event.response_type & SentEventFlagMask);
}

// The event as the type its response type names; the caller has checked that type.
template <class T> [[nodiscard]] const T& As(const xcb_generic_event_t& event) {
    // XCB hands every event out as its generic head; the type code says what it is.
    return reinterpret_cast<const T&>(event); // NOLINT(*-reinterpret-cast)
}

// An event of ours as the 32 bytes xcb_send_event reads, whatever the size of its struct
// (an UnmapNotify's is 16), the rest zero.
template <class T> [[nodiscard]] std::array<char, 32> SentBytes(const T& event) {
    static_assert(sizeof(T) <= 32, "an X event is at most 32 bytes");
    std::array<char, 32> bytes{};
    std::memcpy(bytes.data(), &event, sizeof(T));
    return bytes;
}

// The window a core event is about; XCB_NONE for events that name none.
[[nodiscard]] xcb_window_t EventWindow(const xcb_generic_event_t& event);

} // namespace forms::xcb
