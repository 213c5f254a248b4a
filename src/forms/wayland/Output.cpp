/*
 * Collects what the compositor says about one monitor and publishes it in complete sets. The
 * listener's callbacks write into pending_, and the done event copies that to info_ and then calls
 * changed_, so a reader of Info() doesn't see a half-updated monitor.
 */
#include "forms/wayland/Output.h"

#include <utility>
#include <wayland-client.h>

namespace forms::wayland {

struct TOutput::TListener {
    static TOutput& Of(void* data) { return *static_cast<TOutput*>(data); }

    static void Geometry(void* data, wl_output* /*output*/, std::int32_t /*x*/, std::int32_t /*y*/,
                         std::int32_t /*mmWidth*/, std::int32_t /*mmHeight*/,
                         std::int32_t /*subpixel*/, const char* /*make*/, const char* /*model*/,
                         std::int32_t transform) {
        Of(data).pending_.Transform = transform;
    }
    static void Mode(void* data, wl_output* /*output*/, std::uint32_t flags, std::int32_t width,
                     std::int32_t height, std::int32_t /*refresh*/) {
        // A compositor may also list modes that are not in use; those are passed over.
        if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
            Of(data).pending_.Mode = {width, height};
        }
    }
    static void Done(void* data, wl_output* /*output*/) {
        TOutput& self = Of(data);
        // pending_ is kept, not cleared, so a later update that sends just a new scale retains the
        // mode and transform. The copy comes first so that changed_ sees the new values.
        self.info_ = self.pending_;
        self.changed_();
    }
    static void Scale(void* data, wl_output* /*output*/, std::int32_t factor) {
        Of(data).pending_.Scale = factor < 1 ? 1 : factor;
    }
    // These events start at a later version than the registry binds, but the table is filled in
    // completely.
    static void Name(void* /*data*/, wl_output* /*output*/, const char* /*name*/) {}
    static void Description(void* /*data*/, wl_output* /*output*/, const char* /*text*/) {}

    static constexpr wl_output_listener Table{
        .geometry = Geometry,
        .mode = Mode,
        .done = Done,
        .scale = Scale,
        .name = Name,
        .description = Description,
    };
};

TOutput::TOutput(wl_output* output, std::uint32_t name, std::function<void()> changed)
    : output_(output), name_(name), changed_(std::move(changed)) {
    wl_output_add_listener(output_, &TListener::Table, this);
}

TOutput::~TOutput() {
    // Release tells the compositor that the client is done with the output; below that version the
    // request doesn't exist and just the local proxy is destroyed.
    if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(output_);
    } else {
        wl_output_destroy(output_);
    }
}

} // namespace forms::wayland
