// The two rules of TWindowSystem, on the queue every system that queues its own events uses and
// on the in-memory system.
#include "forms/EventQueue.h"
#include "forms/memory/MemoryWindowSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace forms;

namespace {

TEST(EventQueue, APaintJoinsTheOneWaitingForItsWindowAndNothingElseMerges) {
    // Pushed goes into a fresh queue in order, and Taken is what must come out, also in order.
    struct TCase {
        std::string Name;
        std::vector<TEvent> Pushed;
        std::vector<TEvent> Taken;
    };
    // The two areas don't touch, so their union {0, 0, 30, 40} takes the smaller left and top and
    // the larger right and bottom, and covers pixels that neither paint asked for.
    const TRect a{0, 0, 10, 10};
    const TRect b{20, 5, 30, 40};
    const std::vector<TCase> cases{
        {"two paints of one window: one, over both areas",
         {TEvent::Paint(1, a), TEvent::Paint(1, b)},
         {TEvent::Paint(1, {0, 0, 30, 40})}},
        {"the paint keeps its place before what came between",
         {TEvent::Paint(1, a), TEvent::KeyDown(1, 'Q', {}), TEvent::Paint(1, b)},
         {TEvent::Paint(1, {0, 0, 30, 40}), TEvent::KeyDown(1, 'Q', {})}},
        {"paints of two windows stay two",
         {TEvent::Paint(1, a), TEvent::Paint(2, b)},
         {TEvent::Paint(1, a), TEvent::Paint(2, b)}},
        {"other events are never merged",
         {TEvent::MouseDown(1, mbRight, {}, {1, 1}), TEvent::MouseDown(1, mbRight, {}, {1, 1})},
         {TEvent::MouseDown(1, mbRight, {}, {1, 1}), TEvent::MouseDown(1, mbRight, {}, {1, 1})}},
    };
    for (const auto& c : cases) {
        TEventQueue queue;
        for (const auto& e : c.Pushed) {
            queue.Push(e);
        }
        for (const auto& expected : c.Taken) {
            const auto e = queue.Take();
            // Has to be an ASSERT, since the lines below dereference the event.
            ASSERT_TRUE(e) << c.Name;
            EXPECT_EQ(e->Kind, expected.Kind) << c.Name;
            EXPECT_EQ(e->Window, expected.Window) << c.Name;
            EXPECT_EQ(e->Area, expected.Area) << c.Name;
        }
        // Catches an event too many, such as a second paint that was queued instead of joined.
        EXPECT_TRUE(queue.Empty()) << c.Name;
    }
}

TEST(EventQueue, ADestroyedWindowsEventsGoWithIt) {
    TEventQueue queue;
    queue.Push(TEvent::Paint(1, {0, 0, 5, 5}));
    queue.Push(TEvent::Close(2));
    queue.Push(TEvent::KeyDown(1, 'Q', {}));
    // Window 1 has events on both sides of window 2's, so removing only the front or only one kind
    // would leave something behind for the second Take.
    queue.Forget(1);
    const auto e = queue.Take();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Window, THandle{2});
    EXPECT_FALSE(queue.Take());
}

TEST(MemoryWindowSystem, AnUnknownHandleIsIgnoredByEveryCall) {
    memory::TMemoryWindowSystem system;
    // No window is created in this test, and the number lies beyond the next one to be given out,
    // so it can't name a window.
    const THandle unknown = system.PeekNextHandle() + 7;
    EXPECT_NO_THROW({
        system.ShowWindow(unknown);
        system.HideWindow(unknown);
        system.SetBackground(unknown, clRed);
        system.Erase(unknown, {0, 0, 10, 10});
        TRasterTarget& target = system.BeginPaint(unknown);
        EXPECT_EQ(target.Size(), TSize{});
        system.EndPaint(unknown);
        system.DestroyWindow(unknown);
    });
    EXPECT_EQ(system.ClientSize(unknown), TSize{});
    EXPECT_FALSE(system.PollEvent());
}

} // namespace
