#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <xcb/xcb.h>

namespace forms::xcb {

// Replaces properties of one window; every call is one request, sent with the next flush.
class TPropertyWriter {
  public:
    TPropertyWriter(xcb_connection_t* connection, xcb_window_t window)
        : connection_(connection), window_(window) {}

    void Bytes(xcb_atom_t property, xcb_atom_t type, std::string_view bytes) const;
    void Words(xcb_atom_t property, xcb_atom_t type, std::span<const std::uint32_t> words) const;

  private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
};

} // namespace forms::xcb
