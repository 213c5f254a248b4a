#pragma once

#include <poll.h>
#include <span>
#include <string_view>

namespace forms::posix {

// poll() for an event loop: the number of descriptors ready, 0 when nothing came in timeoutMs
// (-1: as long as it takes) or a signal cut the wait short. Any other failure can only repeat
// at once, so it ends the loop: EWindowSystemError "cannot wait for <waitingFor>: <reason>".
[[nodiscard]] int WaitForInput(std::span<pollfd> fds, int timeoutMs, std::string_view waitingFor);

} // namespace forms::posix
