#pragma once

#include "xharness/Image.h"
#include "xharness/PixelFormat.h"
#include "xharness/Rectangle.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace xharness {

// A window property as read: its type, item size in bits and the raw bytes.
struct Property {
    xcb_atom_t Type = XCB_ATOM_NONE;
    int Format = 0;
    std::vector<std::uint8_t> Data;

    [[nodiscard]] std::string Text() const { return {Data.begin(), Data.end()}; }
    // Format 32 items (CARDINAL, WINDOW, ATOM ...).
    [[nodiscard]] std::vector<std::uint32_t> Words() const;
};

// The observer's own connection to a display: atoms, properties, the window tree and
// pixels read back from the root window.
class Connection {
  public:
    // Connects, retrying until timeout (a server that just started may not accept yet).
    explicit Connection(const std::string& display,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    [[nodiscard]] xcb_connection_t* Raw() const { return connection_; }
    [[nodiscard]] xcb_screen_t* Screen() const { return screen_; }
    [[nodiscard]] xcb_window_t Root() const { return screen_->root; }
    [[nodiscard]] Rectangle ScreenArea() const;
    // The root visual's layout: the masks every raw pixel read back is in.
    [[nodiscard]] const PixelFormat& Format() const { return format_; }

    [[nodiscard]] xcb_atom_t Atom(const std::string& name);
    [[nodiscard]] std::string AtomName(xcb_atom_t atom);

    // Pixels of area of the screen, read from the root window as raw pixel words.
    [[nodiscard]] Image GetImage(const Rectangle& area) const;

    [[nodiscard]] std::optional<Property> GetProperty(xcb_window_t window, const std::string& name);
    [[nodiscard]] std::optional<std::string> GetText(xcb_window_t window, const std::string& name);
    // Atom-valued property, as atom names.
    [[nodiscard]] std::vector<std::string> GetAtomNames(xcb_window_t window,
                                                        const std::string& name);

    [[nodiscard]] std::vector<xcb_window_t> Children(xcb_window_t window) const;
    [[nodiscard]] xcb_window_t Parent(xcb_window_t window) const;
    // Outer position (in root coordinates) and size; nothing if the window is gone.
    [[nodiscard]] std::optional<Rectangle> Geometry(xcb_window_t window) const;
    [[nodiscard]] bool IsViewable(xcb_window_t window) const;
    // The window with the keyboard focus (or None, PointerRoot).
    [[nodiscard]] xcb_window_t InputFocus() const;

    // A 32-bit client message to the root window, as pagers and task bars send them.
    void SendToRoot(xcb_window_t window, const std::string& type,
                    const std::array<std::uint32_t, 5>& data);
    // Fills the root window with one pixel value, to tell "nothing there" from any colour.
    void SetRootBackground(std::uint32_t pixel);

    // Waits until the server has handled everything sent so far.
    void Sync() const;

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    PixelFormat format_;
    std::map<std::string, xcb_atom_t> atoms_;
};

} // namespace xharness
