#pragma once

#include <cstdlib>
#include <memory>

namespace forms::xcb {

struct TFree {
    void operator()(void* p) const { std::free(p); } // NOLINT(cppcoreguidelines-no-malloc)
};

// An XCB reply, which the caller owns and frees with free().
template <class T> using TReply = std::unique_ptr<T, TFree>;

} // namespace forms::xcb
