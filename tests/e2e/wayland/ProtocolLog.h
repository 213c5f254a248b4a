#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace wayland_e2e {

// Figures read from a client's WAYLAND_DEBUG log, which stamps each message with the wall
// clock in microseconds, kept in 32 bits.
struct ProtocolFigures {
    std::optional<double> ExecToFirstCommitMs;
    int Presses = 0; // right presses each followed by a commit
    double AveragePressToCommitMs = 0;
    double WorstPressToCommitMs = 0;
};

// execWallClock: when the program was started, by the system clock.
[[nodiscard]] ProtocolFigures ReadProtocolFigures(const std::string& log,
                                                  std::chrono::system_clock::time_point exec);

// The first three of: ack_configure, create_buffer, attach, in order, e.g.
// "xdg_surface.ack_configure wl_shm_pool.create_buffer wl_surface.attach".
[[nodiscard]] std::string FirstBufferSteps(const std::string& log);
// Whether the first buffer made is the 3 x 3 stretched pixel.
[[nodiscard]] bool FirstBufferIsStretchedPixel(const std::string& log);

} // namespace wayland_e2e
