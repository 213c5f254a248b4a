/*
 * Has the X server report drawing into one window and gathers the rectangles. The constructor
 * creates a damage object on the shared connection, Collect picks its notifications out of the
 * event queue, and the destructor removes it.
 */
#include "xharness/DamageWatch.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace xharness {

DamageWatch::DamageWatch(Connection& connection, xcb_drawable_t window) : connection_(connection) {
    xcb_connection_t* c = connection_.Raw();
    const auto* extension = xcb_get_extension_data(c, &xcb_damage_id);
    if (extension == nullptr || extension->present == 0) {
        throw std::runtime_error("the X server has no Damage extension");
    }
    firstEvent_ = extension->first_event;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    damage_ = xcb_generate_id(c);
    // Raw rectangles come one per drawing, unmerged, so nothing has to be subtracted between
    // reports.
    xcb_damage_create(c, damage_, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    connection_.Sync();
}

DamageWatch::~DamageWatch() {
    xcb_damage_destroy(connection_.Raw(), damage_);
    xcb_flush(connection_.Raw());
}

// Events of other kinds, or for another damage object, are also taken off the shared connection
// and dropped.
std::vector<Rectangle> DamageWatch::Collect(std::chrono::milliseconds period) {
    std::vector<Rectangle> reports;
    const auto deadline = std::chrono::steady_clock::now() + period;
    connection_.Sync();
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection_.Raw());
        // The deadline is tested only once the queue is empty, so a period of 0 still drains what
        // is waiting, as Reset needs.
        if (event == nullptr) {
            if (std::chrono::steady_clock::now() >= deadline) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if ((event->response_type & 0x7FU) == firstEvent_ + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (notify->damage == damage_) {
                reports.push_back(Rectangle{notify->area.x, notify->area.y, notify->area.width,
                                            notify->area.height});
            }
        }
        std::free(event);
    }
    return reports;
}

} // namespace xharness
