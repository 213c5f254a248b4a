/*
 * Reads and changes the monitor layout through RandR. Both directions start from the screen
 * resources, whose ids and config_timestamp go into the later requests. ActiveMonitors walks from
 * output to CRTC to rectangle; PlaceOutputs goes the other way, turning names and sizes into
 * outputs, modes and CRTCs. The helpers throw when something asked for cannot be found or is
 * refused.
 */
#include "xharness/Monitors.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <xcb/randr.h>

namespace xharness {

namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
// A null reply is fine here: unique_ptr does not call its deleter for null, and callers can test
// the result.
template <class T> Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

using Resources = Reply<xcb_randr_get_screen_resources_current_reply_t>;

// The "current" request returns what the server already knows without probing the outputs, so it
// is cheap; PlaceOutputs ends with the full query for the probing.
Resources ScreenResources(Connection& connection) {
    auto* c = connection.Raw();
    auto reply = Own(xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, connection.Root()), nullptr));
    if (!reply) {
        throw std::runtime_error("the X server has no RandR");
    }
    return reply;
}

using OutputInfo = Reply<xcb_randr_get_output_info_reply_t>;

OutputInfo InfoOf(Connection& connection, xcb_randr_output_t output, xcb_timestamp_t stamp) {
    auto* c = connection.Raw();
    return Own(
        xcb_randr_get_output_info_reply(c, xcb_randr_get_output_info(c, output, stamp), nullptr));
}

// The name in the reply has no terminating null, so the string must be built with its length.
std::string NameOf(xcb_randr_get_output_info_reply_t* info) {
    const auto* name = reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info));
    return {name, static_cast<std::size_t>(xcb_randr_get_output_info_name_length(info))};
}

// XCB_NONE stands both for "no primary set" and for a failed query. It equals no real output id,
// so ActiveMonitors then marks no monitor as primary.
xcb_randr_output_t PrimaryOutput(Connection& connection) {
    auto* c = connection.Raw();
    auto reply = Own(xcb_randr_get_output_primary_reply(
        c, xcb_randr_get_output_primary(c, connection.Root()), nullptr));
    return reply ? reply->output : XCB_NONE;
}

// RandR has no lookup by name, so this asks for the info of one output after another until the
// name matches exactly.
xcb_randr_output_t OutputNamed(Connection& connection, const Resources& resources,
                               const std::string& name) {
    const auto* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        auto info = InfoOf(connection, outputs[i], resources->config_timestamp);
        if (info && NameOf(info.get()) == name) {
            return outputs[i];
        }
    }
    throw std::runtime_error("no RandR output named " + name);
}

// Searches the modes of the whole screen, not those of one output, so the mode found may still
// have to be attached by EnsureOutputHasMode. When several modes share a size, for example at
// different refresh rates, the first listed wins.
xcb_randr_mode_t ModeOfSize(const Resources& resources, int width, int height) {
    const auto* modes = xcb_randr_get_screen_resources_current_modes(resources.get());
    const int count = xcb_randr_get_screen_resources_current_modes_length(resources.get());
    for (int i = 0; i < count; ++i) {
        if (modes[i].width == width && modes[i].height == height) {
            return modes[i].id;
        }
    }
    throw std::runtime_error("no RandR mode of " + std::to_string(width) + "x" +
                             std::to_string(height));
}

void EnsureOutputHasMode(Connection& connection, xcb_randr_output_t output, xcb_randr_mode_t mode,
                         xcb_timestamp_t stamp) {
    auto info = InfoOf(connection, output, stamp);
    const auto* modes = xcb_randr_get_output_info_modes(info.get());
    const int count = xcb_randr_get_output_info_modes_length(info.get());
    // The server rejects a CRTC configuration whose mode the output does not list, so this has to
    // come before SetCrtc. No wait is needed between them, as requests on one connection are
    // handled in order.
    if (std::find(modes, modes + count, mode) == modes + count) {
        xcb_randr_add_output_mode(connection.Raw(), output, mode);
    }
}

// With XCB_NONE as mode and a null output this switches the CRTC off; the output count sent
// follows from the pointer. A real mode needs an output.
void SetCrtc(Connection& connection, xcb_randr_crtc_t crtc, xcb_timestamp_t stamp,
             const Rectangle& at, xcb_randr_mode_t mode, const xcb_randr_output_t* output) {
    auto* c = connection.Raw();
    auto reply = Own(xcb_randr_set_crtc_config_reply(
        c,
        xcb_randr_set_crtc_config(c, crtc, XCB_CURRENT_TIME, stamp, static_cast<std::int16_t>(at.X),
                                  static_cast<std::int16_t>(at.Y), mode,
                                  XCB_RANDR_ROTATION_ROTATE_0, output != nullptr ? 1 : 0, output),
        nullptr));
    // A refusal can come as an X error, which gives a null reply, or as a normal reply with a
    // failure status, so both are checked.
    if (!reply || reply->status != XCB_RANDR_SET_CONFIG_SUCCESS) {
        throw std::runtime_error("RandR refused a CRTC configuration");
    }
}

// An output can be driven only by the CRTCs it lists. The first one not in used is taken and
// recorded there, so two placements never share a CRTC, and earlier placements choose first.
xcb_randr_crtc_t FreeCrtcFor(Connection& connection, xcb_randr_output_t output,
                             xcb_timestamp_t stamp, std::vector<xcb_randr_crtc_t>& used) {
    auto info = InfoOf(connection, output, stamp);
    const auto* crtcs = xcb_randr_get_output_info_crtcs(info.get());
    const int count = xcb_randr_get_output_info_crtcs_length(info.get());
    for (int i = 0; i < count; ++i) {
        if (std::find(used.begin(), used.end(), crtcs[i]) == used.end()) {
            used.push_back(crtcs[i]);
            return crtcs[i];
        }
    }
    throw std::runtime_error("no free CRTC for output " + NameOf(info.get()));
}

} // namespace

std::vector<Monitor> ActiveMonitors(Connection& connection) {
    auto* c = connection.Raw();
    const auto resources = ScreenResources(connection);
    const xcb_randr_output_t primary = PrimaryOutput(connection);
    std::vector<Monitor> monitors;
    const auto* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        auto info = InfoOf(connection, outputs[i], resources->config_timestamp);
        // An output without a CRTC is switched off or unplugged and shows nothing.
        if (!info || info->crtc == XCB_NONE) {
            continue;
        }
        auto crtc = Own(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, info->crtc, resources->config_timestamp), nullptr));
        if (crtc && crtc->mode != XCB_NONE) {
            monitors.push_back(Monitor{NameOf(info.get()),
                                       Rectangle{crtc->x, crtc->y, crtc->width, crtc->height},
                                       outputs[i] == primary});
        }
    }
    return monitors;
}

// An output that is primary but switched off is not among the active monitors, so the whole screen
// is returned in that case too.
Rectangle PrimaryArea(Connection& connection) {
    for (const auto& monitor : ActiveMonitors(connection)) {
        if (monitor.Primary) {
            return monitor.Area;
        }
    }
    return connection.ScreenArea();
}

// The order matters: all CRTCs off, screen resized, then each output lit. A throw on the way does
// not restore the old layout.
void PlaceOutputs(Connection& connection, const std::vector<OutputPlacement>& placements) {
    auto* c = connection.Raw();
    auto resources = ScreenResources(connection);
    const xcb_timestamp_t stamp = resources->config_timestamp;
    const auto* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    const int crtcCount = xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
    // The server refuses a screen size that would cut off an active CRTC, so all go dark before
    // the resize.
    for (int i = 0; i < crtcCount; ++i) {
        SetCrtc(connection, crtcs[i], stamp, Rectangle{}, XCB_NONE, nullptr);
    }
    // The screen must reach the farthest right and bottom edges, since a CRTC may not extend past
    // it. For the millimetres below, a width of 1920 gives 1920 * 254 / 960 = 508.
    int width = 0;
    int height = 0;
    for (const auto& placement : placements) {
        width = std::max(width, placement.Area.Right());
        height = std::max(height, placement.Area.Bottom());
    }
    // Millimetres for 96 dots per inch.
    xcb_randr_set_screen_size(c, connection.Root(), static_cast<std::uint16_t>(width),
                              static_cast<std::uint16_t>(height),
                              static_cast<std::uint32_t>(width * 254 / 960),
                              static_cast<std::uint32_t>(height * 254 / 960));
    std::vector<xcb_randr_crtc_t> used;
    for (const auto& placement : placements) {
        const xcb_randr_output_t output = OutputNamed(connection, resources, placement.Name);
        const xcb_randr_mode_t mode =
            ModeOfSize(resources, placement.Area.Width, placement.Area.Height);
        EnsureOutputHasMode(connection, output, mode, stamp);
        SetCrtc(connection, FreeCrtcFor(connection, output, stamp, used), stamp, placement.Area,
                mode, &output);
        // If no placement is primary, the server's earlier choice stays; if several are, the last
        // one wins.
        if (placement.Primary) {
            xcb_randr_set_output_primary(c, connection.Root(), output);
        }
    }
    // A full query makes the driver probe its outputs again, so that the heads just lit
    // report "connected" to every client, as real monitors do.
    std::free(xcb_randr_get_screen_resources_reply(
        c, xcb_randr_get_screen_resources(c, connection.Root()), nullptr));
    connection.Sync();
}

} // namespace xharness
