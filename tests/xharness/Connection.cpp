/*
 * Reads the state of an X server over one xcb connection. The constructor fixes the connection,
 * the screen and the pixel layout, and the other methods work from these. A query sends its
 * request and blocks for the reply, and property names pass through a cache of atoms. A window may
 * vanish at any moment, so failed window queries give an empty result, while a failed connection,
 * atom lookup or image read throws.
 */
#include "xharness/Connection.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace xharness {

namespace {

// xcb allocates replies with malloc, so they must go back through free and not delete.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A null reply may be passed in: the deleter is not called for it, and callers test the result.
// The requests pass no place for an error, so a null reply is the only sign of failure.
template <class T> Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The layout comes from two lists. The colour masks belong to the root visual, which is known only
// by its id and so is searched for under every depth. The size in memory is in the pixmap formats:
// a depth of 24 is commonly stored in 32 bits.
PixelFormat RootFormat(const xcb_setup_t* setup, const xcb_screen_t* screen) {
    PixelFormat format;
    format.Depth = screen->root_depth;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem != 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual) {
                format.RedMask = visuals.data->red_mask;
                format.GreenMask = visuals.data->green_mask;
                format.BlueMask = visuals.data->blue_mask;
            }
        }
    }
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem != 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == screen->root_depth) {
            format.BitsPerPixel = formats.data->bits_per_pixel;
        }
    }
    return format;
}

} // namespace

std::vector<std::uint32_t> Property::Words() const {
    // Any format but 32 gives an empty list, and bytes that do not fill a word are left out: 10
    // bytes give 2 words.
    std::vector<std::uint32_t> words(Format == 32 ? Data.size() / 4 : 0);
    if (!words.empty()) { // memcpy from an empty vector's null data is undefined
        std::memcpy(words.data(), Data.data(), words.size() * 4);
    }
    return words;
}

Connection::Connection(const std::string& display, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int screenNumber = 0;
    // Tries at least once, even with a timeout of 0, and then every 20 ms until the deadline.
    for (;;) {
        connection_ = xcb_connect(display.c_str(), &screenNumber);
        if (xcb_connection_has_error(connection_) == 0) {
            break;
        }
        // A failed xcb_connect still returns an object that has to be released, or each retry
        // would leak one.
        xcb_disconnect(connection_);
        connection_ = nullptr;
        if (std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error("cannot connect to display " + display);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // GetImage copies the image bytes straight into 32-bit words, so the byte order has to be
    // known.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        // The destructor does not run when a constructor throws, so the connection is closed by
        // hand.
        xcb_disconnect(connection_);
        throw std::runtime_error("only servers with LSB-first images are supported");
    }
    auto screens = xcb_setup_roots_iterator(setup);
    // xcb_connect took the screen number from the display name, so ":1.2" moves two screens on
    // from the first.
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    // Points into the setup data that the connection owns: it is never freed here and is valid
    // only until the disconnect.
    screen_ = screens.data;
    format_ = RootFormat(setup, screen_);
}

Connection::~Connection() {
    xcb_disconnect(connection_);
}

Rectangle Connection::ScreenArea() const {
    return Rectangle{0, 0, screen_->width_in_pixels, screen_->height_in_pixels};
}

// An atom keeps its value as long as this connection is open, so each name costs one round trip at
// most. The 0 has the server create an unknown name instead of answering None.
xcb_atom_t Connection::Atom(const std::string& name) {
    if (const auto found = atoms_.find(name); found != atoms_.end()) {
        return found->second;
    }
    auto reply = Own(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    if (!reply) {
        throw std::runtime_error("cannot intern atom " + name);
    }
    atoms_[name] = reply->atom;
    return reply->atom;
}

std::string Connection::AtomName(xcb_atom_t atom) {
    auto reply =
        Own(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    if (!reply) {
        return "?";
    }
    // The name in the reply has no closing null, so the length must be passed along.
    return {xcb_get_atom_name_name(reply.get()),
            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

Image Connection::GetImage(const Rectangle& area) const {
    if (format_.BitsPerPixel != 32) {
        throw std::runtime_error("only 32-bit pixels are supported");
    }
    auto reply = Own(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root,
                      static_cast<std::int16_t>(area.X), static_cast<std::int16_t>(area.Y),
                      static_cast<std::uint16_t>(area.Width),
                      static_cast<std::uint16_t>(area.Height), ~0U),
        nullptr));
    if (!reply) {
        throw std::runtime_error("GetImage failed for " + area.Describe());
    }
    Image image;
    image.Area = area;
    image.Format = format_;
    const auto count = static_cast<std::size_t>(area.Width) * static_cast<std::size_t>(area.Height);
    const auto bytes = static_cast<std::size_t>(xcb_get_image_data_length(reply.get()));
    // Checked before the copy, which would otherwise read past the reply. An area of 10 x 10 needs
    // 400 bytes.
    if (bytes < count * 4) {
        throw std::runtime_error("GetImage returned too few bytes");
    }
    image.Pixels.resize(count);
    std::memcpy(image.Pixels.data(), xcb_get_image_data(reply.get()), count * 4);
    // With the usual masks this is 0x00FFFFFF, so raw pixels can be compared without regard to the
    // padding byte.
    const std::uint32_t used = format_.RedMask | format_.GreenMask | format_.BlueMask;
    for (auto& pixel : image.Pixels) {
        pixel &= used; // the bits beyond the depth carry nothing
    }
    return image;
}

// The length limit counts units of 4 bytes, so up to 64 MiB are read. A missing property is
// answered with type None and not with a null reply, hence both tests. A property that exists but
// is empty gives a value with no data.
std::optional<Property> Connection::GetProperty(xcb_window_t window, const std::string& name) {
    auto reply =
        Own(xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, Atom(name),
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1U << 24U),
                                   nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    Property property;
    property.Type = reply->type;
    property.Format = reply->format;
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    property.Data.assign(data, data + xcb_get_property_value_length(reply.get()));
    return property;
}

std::optional<std::string> Connection::GetText(xcb_window_t window, const std::string& name) {
    const auto property = GetProperty(window, name);
    if (!property) {
        return std::nullopt;
    }
    return property->Text();
}

std::vector<std::string> Connection::GetAtomNames(xcb_window_t window, const std::string& name) {
    std::vector<std::string> names;
    if (const auto property = GetProperty(window, name)) {
        for (const auto atom : property->Words()) {
            names.push_back(AtomName(atom));
        }
    }
    return names;
}

std::vector<xcb_window_t> Connection::Children(xcb_window_t window) const {
    auto reply =
        Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!reply) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    // Copied into the vector before the reply, which holds the array, is freed. The order is the
    // server's stacking order, bottom window first.
    return {children, children + xcb_query_tree_children_length(reply.get())};
}

xcb_window_t Connection::Parent(xcb_window_t window) const {
    auto reply =
        Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    return reply ? reply->parent : xcb_window_t{XCB_WINDOW_NONE};
}

std::optional<Rectangle> Connection::Geometry(xcb_window_t window) const {
    auto geometry =
        Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    // The position in the geometry reply is relative to the parent, which may be a window
    // manager's frame, so the window's origin is translated to the root. The window can vanish
    // between the two requests, which is why the second reply is tested too.
    auto origin = Own(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, screen_->root, 0, 0), nullptr));
    if (!origin) {
        return std::nullopt;
    }
    return Rectangle{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

bool Connection::IsViewable(xcb_window_t window) const {
    auto reply = Own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped. It may still be covered by
    // others.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_window_t Connection::InputFocus() const {
    auto reply =
        Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
}

void Connection::SendToRoot(xcb_window_t window, const std::string& type,
                            const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(type);
    // Five 32-bit words, 20 bytes, the same size as the array passed in.
    std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
    // Window managers select these two event masks on the root, so the message reaches them and
    // not the window it is about.
    xcb_send_event(connection_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // No reply is awaited, so without the flush the message could stay in the client's buffer. The
    // receiver may act on it only after this returns.
    xcb_flush(connection_);
}

void Connection::SetRootBackground(std::uint32_t pixel) {
    xcb_change_window_attributes(connection_, screen_->root, XCB_CW_BACK_PIXEL, &pixel);
    // Changing the attribute repaints nothing by itself. Clearing with a width and height of 0
    // reaches to the edges of the root window and fills it with the new pixel.
    xcb_clear_area(connection_, 0, screen_->root, 0, 0, 0, 0);
    Sync();
}

// The server handles one connection's requests in order, so the reply to this small query shows
// that all earlier ones are done. What other clients do in response is not waited for.
void Connection::Sync() const {
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

} // namespace xharness
