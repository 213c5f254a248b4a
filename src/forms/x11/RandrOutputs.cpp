#include "forms/x11/RandrOutputs.h"

#include "forms/x11/Reply.h"

#include <span>
#include <xcb/randr.h>

namespace forms::x11 {

namespace {

[[nodiscard]] bool HasRandr13(xcb_connection_t* connection) {
    const auto* extension = xcb_get_extension_data(connection, &xcb_randr_id);
    if (extension == nullptr || extension->present == 0) {
        return false;
    }
    const TReply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        connection, xcb_randr_query_version(connection, 1, 3), nullptr));
    return version && (version->major_version > 1 || version->minor_version >= 3);
}

[[nodiscard]] TRect CrtcBounds(xcb_connection_t* connection, xcb_randr_crtc_t crtc,
                               xcb_timestamp_t timestamp) {
    if (crtc == XCB_NONE) {
        return {};
    }
    const TReply<xcb_randr_get_crtc_info_reply_t> info(xcb_randr_get_crtc_info_reply(
        connection, xcb_randr_get_crtc_info(connection, crtc, timestamp), nullptr));
    if (!info || info->mode == XCB_NONE) {
        return {};
    }
    return {info->x, info->y, info->x + info->width, info->y + info->height};
}

[[nodiscard]] xcb_randr_crtc_t CrtcOf(xcb_connection_t* connection, xcb_randr_output_t output,
                                      xcb_timestamp_t timestamp) {
    const TReply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
        connection, xcb_randr_get_output_info(connection, output, timestamp), nullptr));
    if (!info || info->connection == XCB_RANDR_CONNECTION_DISCONNECTED) {
        return XCB_NONE;
    }
    return info->crtc;
}

} // namespace

std::optional<std::vector<TOutputInfo>> QueryOutputs(xcb_connection_t* connection,
                                                     xcb_window_t root) {
    if (!HasRandr13(connection)) {
        return std::nullopt;
    }
    const auto primaryCookie = xcb_randr_get_output_primary(connection, root);
    const TReply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            connection, xcb_randr_get_screen_resources_current(connection, root), nullptr));
    const TReply<xcb_randr_get_output_primary_reply_t> primary(
        xcb_randr_get_output_primary_reply(connection, primaryCookie, nullptr));
    if (!resources) {
        return std::nullopt;
    }
    const std::span outputs(
        xcb_randr_get_screen_resources_current_outputs(resources.get()),
        static_cast<std::size_t>(
            xcb_randr_get_screen_resources_current_outputs_length(resources.get())));
    std::vector<TOutputInfo> result;
    for (const auto output : outputs) {
        const auto crtc = CrtcOf(connection, output, resources->config_timestamp);
        result.push_back({CrtcBounds(connection, crtc, resources->config_timestamp),
                          primary && primary->output == output});
    }
    return result;
}

} // namespace forms::x11
