#pragma once

#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace forms::x11 {

// The one connection to the X server and the screen the program runs on.
class TConnection {
  public:
    // Connects to $DISPLAY; throws EWindowSystemError naming the display when that fails.
    TConnection();

    [[nodiscard]] xcb_connection_t* Get() const { return connection_.get(); }
    [[nodiscard]] const xcb_screen_t& Screen() const { return *screen_; }
    [[nodiscard]] const xcb_visualtype_t& Visual() const { return *visual_; }
    [[nodiscard]] int Fd() const { return xcb_get_file_descriptor(connection_.get()); }
    [[nodiscard]] bool Broken() const { return xcb_connection_has_error(connection_.get()) != 0; }
    // Sends what is buffered; throws EWindowSystemError once the server has gone.
    void FlushOrThrow() const;
    // Sends what is buffered and never throws, for the calls made while the program winds
    // down: a broken connection is reported by the next wait instead.
    void FlushQuietly() const { xcb_flush(connection_.get()); }
    // Throws EWindowSystemError when the connection has broken.
    void ThrowIfBroken() const;

  private:
    struct TDisconnect {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, TDisconnect> connection_;
    const xcb_screen_t* screen_ = nullptr;
    const xcb_visualtype_t* visual_ = nullptr;
};

} // namespace forms::x11
