#include "StartUpFrames.h"

#include "kit/Bounds.h"

#include <chrono>

namespace e2e {

namespace {

constexpr auto Timeout = kit::StateBound;
// How long the expected colour must stand before the watch ends.
constexpr auto Settle = std::chrono::milliseconds(300);
constexpr std::size_t MaxFaults = 4;
constexpr int RowReadsPerFrame = 50;

struct FrameCounts {
    long long Root = 0;
    long long Expected = 0;
    long long Other = 0;
    long long Inside = 0;  // pixels of the image on the monitor
    long long Outside = 0; // pixels off the monitor that are not the root colour
    std::uint32_t FirstOther = 0;
};

bool Contains(const xharness::Rectangle& area, int x, int y) {
    return x >= area.X && x < area.Right() && y >= area.Y && y < area.Bottom();
}

// On the monitor a pixel is root colour (not drawn yet), expected, or a fault; anywhere else
// on the screen it must stay root colour.
FrameCounts Count(const xharness::Image& image, const xharness::Rectangle& monitor,
                  std::uint32_t rootPixel, std::uint32_t expected) {
    FrameCounts counts;
    for (int y = 0; y < image.Height(); ++y) {
        const auto row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t pixel = row[static_cast<std::size_t>(x)];
            if (!Contains(monitor, image.Area.X + x, image.Area.Y + y)) {
                counts.Outside += pixel != rootPixel ? 1 : 0;
                continue;
            }
            ++counts.Inside;
            if (pixel == expected) {
                ++counts.Expected;
            } else if (pixel == rootPixel) {
                ++counts.Root;
            } else if (counts.Other++ == 0) {
                counts.FirstOther = pixel;
            }
        }
    }
    return counts;
}

} // namespace

StartUpFrames WatchStartUp(const xharness::Connection& connection,
                           const xharness::Rectangle& monitor, std::uint32_t rootPixel,
                           std::uint32_t expected, const std::function<void()>& launch) {
    StartUpFrames frames;
    const auto note = [&](const std::string& fault) {
        if (frames.Faults.size() < MaxFaults) {
            frames.Faults.push_back(fault);
        }
    };
    const auto screen = connection.ScreenArea();
    const auto before = Count(connection.GetImage(screen), monitor, rootPixel, expected);
    if (before.Root != before.Inside || before.Outside != 0) {
        note("the screen did not show only the root colour before the start");
    }
    launch();
    // Whole frames take the server a while; between them, many reads of one row across the
    // middle of the monitor (and the screen) keep us asking all the time, so that even a
    // short flash is seen.
    const xharness::Rectangle row{screen.X, monitor.Y + monitor.Height / 2, screen.Width, 1};
    const auto begin = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point filled{};
    for (int read = 0;; ++read) {
        const auto now = std::chrono::steady_clock::now();
        if (now - begin >= Timeout || (frames.ReachedExpected && now - filled >= Settle)) {
            break;
        }
        const bool whole = read % RowReadsPerFrame == RowReadsPerFrame - 1;
        const auto counts =
            Count(connection.GetImage(whole ? screen : row), monitor, rootPixel, expected);
        if (counts.Root == counts.Inside && counts.Outside == 0 && frames.After == 0) {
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
        if (counts.Outside > 0) {
            note(frame + std::to_string(counts.Outside) + " pixels changed off the monitor");
        }
        if (whole && counts.Expected == counts.Inside && !frames.ReachedExpected) {
            frames.ReachedExpected = true;
            filled = now;
        }
    }
    return frames;
}

} // namespace e2e
