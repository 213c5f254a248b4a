#pragma once

#include <optional>
#include <string>

namespace compositor_e2e {

// The protocol check of a client's WAYLAND_DEBUG=client log (check-protocol.awk), where the
// screen cannot be read back: configured to the output's logical width x height, every frame
// after an ack the size asked for, no protocol error.
struct ProtocolCheck {
    std::string Script; // check-protocol.awk, where the compositor's user can read it
    int Width = 0;
    int Height = 0;

    // Its verdict's lines when log holds; else nothing, and why in failure.
    [[nodiscard]] std::optional<std::string> Verdict(const std::string& log,
                                                     std::string& failure) const;
};

} // namespace compositor_e2e
