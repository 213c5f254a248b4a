#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms::x11 {

// The text side of a launcher's startup notification: the ID it hands us in
// DESKTOP_STARTUP_ID, the message that ends its startup sequence, and that message cut into
// the 20-byte pieces X client messages carry.

// One piece: the first goes as _NET_STARTUP_INFO_BEGIN, the rest as _NET_STARTUP_INFO.
using TMessageChunk = std::array<char, 20>;

// The X time of the user's action that caused the launch: the number after the ID's last
// "_TIME", which ends the ID. Nothing when there is none, it is not a plain decimal of 32 bits,
// or it is 0 (CurrentTime, no time at all).
[[nodiscard]] std::optional<std::uint32_t> LaunchTimeOf(std::string_view id);

// "remove: ID=\"...\"", the value quoted so that spaces, quotes and backslashes in it survive.
[[nodiscard]] std::string RemoveMessage(std::string_view id);

// message and its terminating NUL in 20-byte pieces, the last padded with NULs.
[[nodiscard]] std::vector<TMessageChunk> MessageChunks(std::string_view message);

} // namespace forms::x11
