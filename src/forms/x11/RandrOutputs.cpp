#include "forms/x11/RandrOutputs.h"

#include "forms/xcb/Reply.h"

#include <span>
#include <xcb/randr.h>

namespace forms::x11 {

namespace {

[[nodiscard]] bool HasRandr(xcb_connection_t* connection) {
    const auto* extension = xcb_get_extension_data(connection, &xcb_randr_id);
    return extension != nullptr && extension->present != 0;
}

[[nodiscard]] bool IsRandr13(const xcb_randr_query_version_reply_t* version) {
    return version != nullptr && (version->major_version > 1 || version->minor_version >= 3);
}

// Each output's CRTC, all asked in one round trip. The connection status is not asked: an
// output driving a CRTC with a mode is lit, even when it reports itself disconnected.
[[nodiscard]] std::vector<xcb_randr_crtc_t> CrtcsOf(xcb_connection_t* connection,
                                                    std::span<const xcb_randr_output_t> outputs,
                                                    xcb_timestamp_t timestamp) {
    std::vector<xcb_randr_get_output_info_cookie_t> cookies;
    cookies.reserve(outputs.size());
    for (const auto output : outputs) {
        cookies.push_back(xcb_randr_get_output_info(connection, output, timestamp));
    }
    std::vector<xcb_randr_crtc_t> crtcs;
    crtcs.reserve(outputs.size());
    for (const auto cookie : cookies) {
        const xcb::TReply<xcb_randr_get_output_info_reply_t> info(
            xcb_randr_get_output_info_reply(connection, cookie, nullptr));
        crtcs.push_back(info ? info->crtc : xcb_randr_crtc_t{XCB_NONE});
    }
    return crtcs;
}

// Each CRTC's rectangle (empty for none, or for one without a mode), in one round trip.
[[nodiscard]] std::vector<TRect> BoundsOf(xcb_connection_t* connection,
                                          const std::vector<xcb_randr_crtc_t>& crtcs,
                                          xcb_timestamp_t timestamp) {
    std::vector<xcb_randr_get_crtc_info_cookie_t> cookies;
    cookies.reserve(crtcs.size());
    for (const auto crtc : crtcs) {
        cookies.push_back(crtc != XCB_NONE ? xcb_randr_get_crtc_info(connection, crtc, timestamp)
                                           : xcb_randr_get_crtc_info_cookie_t{0});
    }
    std::vector<TRect> bounds;
    bounds.reserve(crtcs.size());
    for (const auto cookie : cookies) {
        if (cookie.sequence == 0) {
            bounds.emplace_back();
            continue;
        }
        const xcb::TReply<xcb_randr_get_crtc_info_reply_t> info(
            xcb_randr_get_crtc_info_reply(connection, cookie, nullptr));
        if (!info || info->mode == XCB_NONE) {
            bounds.emplace_back();
            continue;
        }
        bounds.push_back({info->x, info->y, info->x + info->width, info->y + info->height});
    }
    return bounds;
}

} // namespace

// Asked in as few round trips as the answers allow (the version, resources and primary
// output together, then all outputs, then all CRTCs): they all come before the first frame.
std::optional<std::vector<TOutputInfo>> QueryOutputs(xcb_connection_t* connection,
                                                     xcb_window_t root) {
    if (!HasRandr(connection)) {
        return std::nullopt;
    }
    const auto versionCookie = xcb_randr_query_version(connection, 1, 3);
    const auto resourcesCookie = xcb_randr_get_screen_resources_current(connection, root);
    const auto primaryCookie = xcb_randr_get_output_primary(connection, root);
    const xcb::TReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(connection, versionCookie, nullptr));
    // Before 1.3 the last two are errors, which the replies below take and free.
    const xcb::TReply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(connection, resourcesCookie, nullptr));
    const xcb::TReply<xcb_randr_get_output_primary_reply_t> primary(
        xcb_randr_get_output_primary_reply(connection, primaryCookie, nullptr));
    if (!IsRandr13(version.get()) || !resources) {
        return std::nullopt;
    }
    const std::span outputs(
        xcb_randr_get_screen_resources_current_outputs(resources.get()),
        static_cast<std::size_t>(
            xcb_randr_get_screen_resources_current_outputs_length(resources.get())));
    const auto bounds =
        BoundsOf(connection, CrtcsOf(connection, outputs, resources->config_timestamp),
                 resources->config_timestamp);
    std::vector<TOutputInfo> result;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        result.push_back({bounds[i], primary && primary->output == outputs[i]});
    }
    return result;
}

} // namespace forms::x11
