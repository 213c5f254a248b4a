#pragma once

#include <memory>
#include <xkbcommon/xkbcommon.h>

namespace forms::xkb {

// Frees each xkbcommon object we own in the one way its kind is freed.
struct TXkbDeleter {
    void operator()(xkb_context* p) const { xkb_context_unref(p); }
    void operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
    void operator()(xkb_state* p) const { xkb_state_unref(p); }
};

template <class T> using TXkbPtr = std::unique_ptr<T, TXkbDeleter>;

} // namespace forms::xkb
