// A form that fills the primary monitor stays on it through every move Windows makes of it.
#include "forms/win32/Cover.h"

#include <gtest/gtest.h>
#include <vector>

using namespace forms;
using namespace forms::win32;

namespace {

// Of a size no request below asks for, so that any part of a request kept by mistake shows.
constexpr TRect Monitor{0, 0, 1280, 1024};

TEST(Win32Cover, EveryMoveOrResizeBecomesTheMonitor) {
    struct TCase {
        const char* What;
        WINDOWPOS Asked;
    };
    const std::vector<TCase> cases{
        {"restore to a stale 1920 x 1080", {nullptr, nullptr, 0, 0, 1920, 1080, SWP_NOZORDER}},
        {"Windows' rearranging onto the left monitor",
         {nullptr, nullptr, -1920, 0, 1920, 1080, SWP_NOZORDER | SWP_NOACTIVATE}},
        {"a move only", {nullptr, nullptr, 100, 50, 0, 0, SWP_NOSIZE}},
        {"a resize only", {nullptr, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_SHOWWINDOW}},
    };
    for (const auto& c : cases) {
        WINDOWPOS pos = c.Asked;
        CoverIn(pos, Monitor);
        EXPECT_EQ(pos.x, 0) << c.What;
        EXPECT_EQ(pos.y, 0) << c.What;
        EXPECT_EQ(pos.cx, 1280) << c.What;
        EXPECT_EQ(pos.cy, 1024) << c.What;
        EXPECT_EQ(pos.flags & (SWP_NOMOVE | SWP_NOSIZE), 0U) << c.What;
        // The other flags are the caller's.
        EXPECT_EQ(pos.flags & ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE),
                  c.Asked.flags & ~static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE))
            << c.What;
    }
}

TEST(Win32Cover, ZOrderAndShowingAloneAreLeftAlone) {
    WINDOWPOS pos{nullptr, HWND_TOPMOST, 7, 8, 9, 10, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW};
    CoverIn(pos, Monitor);
    EXPECT_EQ(pos.x, 7);
    EXPECT_EQ(pos.cx, 9);
    EXPECT_EQ(pos.flags, static_cast<UINT>(SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
}

// Workspace coordinates start at the work area's corner: a task bar at the top or on the left
// moves the origin, one at the bottom or right does not.
TEST(Win32Cover, RestoreRectangleIsInWorkspaceCoordinates) {
    struct TCase {
        const char* TaskBar;
        TPoint WorkOrigin;
        RECT Expected;
    };
    const std::vector<TCase> cases{
        {"bottom", {0, 0}, {0, 0, 1280, 1024}},
        {"top", {0, 48}, {0, -48, 1280, 976}},
        {"left", {62, 0}, {-62, 0, 1218, 1024}},
    };
    for (const auto& c : cases) {
        const RECT r = WorkspaceRectOf(Monitor, c.WorkOrigin);
        EXPECT_EQ(r.left, c.Expected.left) << c.TaskBar;
        EXPECT_EQ(r.top, c.Expected.top) << c.TaskBar;
        EXPECT_EQ(r.right, c.Expected.right) << c.TaskBar;
        EXPECT_EQ(r.bottom, c.Expected.bottom) << c.TaskBar;
    }
}

} // namespace
