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

// How many times a client's WAYLAND_DEBUG=client log shows it received interface.event with
// arguments that begin with arguments, e.g. ("wl_pointer", "enter") or ("wl_keyboard", "key",
// R"([0-9]+, [0-9]+, 15, 1)"): a regular expression, empty for any.
[[nodiscard]] int EventsReceived(const std::string& log, const std::string& interface,
                                 const std::string& event, const std::string& arguments = "");

// What a client wrote to standard error beside its protocol log, whose lines start with their
// time in brackets ("nothing beside its protocol log" when that is all): the log itself is too
// long for a message.
[[nodiscard]] std::string BesideTheLog(const std::string& log);

} // namespace compositor_e2e
