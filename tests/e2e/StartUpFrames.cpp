#include "StartUpFrames.h"

#include <chrono>

namespace e2e {

namespace {

constexpr auto Timeout = std::chrono::milliseconds(5000);
// How long the expected colour must stand before the watch ends.
constexpr auto Settle = std::chrono::milliseconds(300);
constexpr std::size_t MaxFaults = 4;
constexpr int RowReadsPerFrame = 50;

struct FrameCounts {
    long long Root = 0;
    long long Expected = 0;
    long long Other = 0;
    std::uint32_t FirstOther = 0;
};

FrameCounts Count(const xharness::Image& image, std::uint32_t rootPixel, std::uint32_t expected) {
    FrameCounts counts;
    for (const auto pixel : image.Pixels) {
        if (pixel == expected) {
            ++counts.Expected;
        } else if (pixel == rootPixel) {
            ++counts.Root;
        } else if (counts.Other++ == 0) {
            counts.FirstOther = pixel;
        }
    }
    return counts;
}

} // namespace

StartUpFrames WatchStartUp(xharness::Connection& connection, const xharness::Rectangle& monitor,
                           std::uint32_t rootPixel, std::uint32_t expected,
                           const std::function<void()>& launch) {
    StartUpFrames frames;
    const auto note = [&](const std::string& fault) {
        if (frames.Faults.size() < MaxFaults) {
            frames.Faults.push_back(fault);
        }
    };
    const auto total = static_cast<long long>(monitor.Width) * monitor.Height;
    if (Count(connection.GetImage(monitor), rootPixel, expected).Root != total) {
        note("the monitor did not show only the root colour before the start");
    }
    launch();
    // Whole frames take the server a while; between them, many reads of one row across the
    // middle keep us asking all the time, so that even a short flash is seen.
    const xharness::Rectangle row{monitor.X, monitor.Y + monitor.Height / 2, monitor.Width, 1};
    const auto begin = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point filled{};
    for (int read = 0;; ++read) {
        const auto now = std::chrono::steady_clock::now();
        if (now - begin >= Timeout || (frames.ReachedExpected && now - filled >= Settle)) {
            break;
        }
        const bool whole = read % RowReadsPerFrame == RowReadsPerFrame - 1;
        const auto& area = whole ? monitor : row;
        const auto counts = Count(connection.GetImage(area), rootPixel, expected);
        const auto pixels = static_cast<long long>(area.Width) * area.Height;
        if (counts.Root == pixels && frames.After == 0) {
            ++frames.Before;
            continue;
        }
        ++frames.After;
        const std::string frame = std::string(whole ? "frame " : "middle row ") +
                                  std::to_string(frames.After) + " after the map: ";
        if (counts.Other > 0) {
            note(frame + std::to_string(counts.Other) + " pixels neither root colour nor " +
                 "expected, e.g. " + connection.Format().Describe(counts.FirstOther));
        }
        if (counts.Root > 0) {
            note(frame + std::to_string(counts.Root) + " pixels not covered by the window");
        }
        if (whole && counts.Expected == total && !frames.ReachedExpected) {
            frames.ReachedExpected = true;
            filled = now;
        }
    }
    return frames;
}

} // namespace e2e
