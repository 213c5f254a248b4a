// The console system's side of the module interface, over devices in memory: what it draws
// into the frame and when it shows it, and what the devices' input becomes.
#include "forms/console/ConsoleWindowSystem.h"

#include "NoDescriptors.h"
#include "RunVeskora.h"
#include "forms/Exception.h"
#include "forms/console/FrameTarget.h"

#include <csignal>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

using namespace forms;
using namespace forms::console;

namespace {

// A 6 x 4 display in rows of 8 words, with its input queued by the test.
struct TDevices {
    static constexpr int Width = 6;
    static constexpr int Height = 4;
    // Two words more than the width, so x 6 and 7 of each row are padding that drawing must leave
    // alone.
    static constexpr int RowWords = 8;

    // The starting value lets a test tell a word that was never written from one that was drawn.
    std::vector<std::uint32_t> Frame =
        std::vector<std::uint32_t>(static_cast<std::size_t>(RowWords) * Height, 0xDEADBEEF);
    std::vector<std::vector<std::uint32_t>> Shown; // each frame as presented
    std::deque<TConsoleInput> Inputs;
    std::vector<int> Switches;
    std::string Lost;                    // once set, the display is gone with this reason
    // The counter starts at 1 and nothing here reads it back to zero, so a poll on it returns at
    // once. Copying is deleted below because the destructor closes this descriptor.
    int Ready = eventfd(1, EFD_CLOEXEC); // always readable: input is looked for on every round

    TDevices() = default;
    TDevices(const TDevices&) = delete;
    TDevices& operator=(const TDevices&) = delete;
    ~TDevices() { close(Ready); }
    // Some entries of the table get the console as const. The cast is valid because the pointer
    // came from Opened, which names a TDevices that is not const.
    static TDevices& Of(const void* console) {
        return *static_cast<TDevices*>(const_cast<void*>(console)); // NOLINT(*-const-cast)
    }
};

// The open entry is a plain function without captures, so the test's devices reach it through this
// pointer.
TDevices* Opened = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Cuts the reason to fit: with size 5, "lost the display" becomes "lost" and the terminator.
// string::copy writes no terminator itself, and size must be at least 1 or size - 1 wraps round.
void Tell(const std::string& why, char* problem, std::size_t size) {
    why.copy(problem, size - 1);
    problem[std::min(why.size(), size - 1)] = '\0'; // NOLINT(*-pointer-arithmetic)
}

// The entries are filled in by position, so their order must follow the members of TConsoleApi.
// The second one, which gets the console back, does nothing because the test owns the devices.
const TConsoleApi FakeApi{
    TConsoleApi::CurrentVersion,
    [](const TConsoleOpenRequest* /*request*/) -> void* { return Opened; },
    [](void* /*console*/) {},
    [](const void* /*console*/) {
        return TSize{TDevices::Width, TDevices::Height};
    },
    [](const void* console, int* fds, int /*max*/) {
        fds[0] = TDevices::Of(console).Ready; // NOLINT(*-pointer-arithmetic)
        return 1;
    },
    [](void* console, TConsoleInput* inputs, int max, char* problem, std::size_t size) {
        TDevices& devices = TDevices::Of(console);
        // The loss is looked at before the queue, so it is reported even while input is waiting.
        if (!devices.Lost.empty()) {
            Tell(devices.Lost, problem, size);
            return -1;
        }
        // Gives out at most max inputs in the order they were queued and keeps the rest for the
        // next call; an empty queue gives 0, which is not a failure.
        int count = 0;
        for (; count < max && !devices.Inputs.empty(); ++count) {
            inputs[count] = devices.Inputs.front(); // NOLINT(*-pointer-arithmetic)
            devices.Inputs.pop_front();
        }
        return count;
    },
    [](void* console, TConsoleFrame* frame) {
        // The frame points straight into Frame, so what is drawn lands there without a copy. The
        // row length is in bytes: 8 words make 32, of which 24 are visible.
        TDevices& devices = TDevices::Of(console);
        *frame = {devices.Frame.data(), TDevices::Width, TDevices::Height, TDevices::RowWords * 4};
        return true;
    },
    [](void* console, char* problem, std::size_t size) {
        TDevices& devices = TDevices::Of(console);
        if (!devices.Lost.empty()) {
            Tell(devices.Lost, problem, size);
            return false;
        }
        // Keeps a copy, since later drawing changes Frame in place. A failed call returns before
        // this, so the size of Shown counts the frames that were really presented.
        devices.Shown.push_back(devices.Frame);
        return true;
    },
    [](void* console, int vt) { TDevices::Of(console).Switches.push_back(vt); },
};

// Joins one set of devices to one system built on FakeApi. The order of the members matters:
// devices are made first, then Opened is pointed at them, then the system opens them; destruction
// runs the other way, so the system goes while its devices still exist.
class ConsoleWindowSystem : public ::testing::Test {
  protected:
    // Maximized gives the window the whole 6 x 4 display. Showing it also makes a first Paint due,
    // which a test has to take before it looks for other events.
    THandle ShownWindow(TColor background) {
        TWindowParams params;
        params.Maximized = true;
        params.Background = background;
        const THandle window = system.CreateWindow(params);
        system.ShowWindow(window);
        return window;
    }

    // Replaces whatever input was queued and polls until nothing is left, so the result holds
    // every event those inputs raised, and any that was already pending.
    std::vector<TEvent> EventsFor(const std::vector<TConsoleInput>& inputs) {
        devices.Inputs.assign(inputs.begin(), inputs.end());
        std::vector<TEvent> events;
        while (auto event = system.PollEvent()) {
            events.push_back(*event);
        }
        return events;
    }

    TDevices devices;
    // Opened names the devices before the system opens them.
    bool named = (Opened = &devices) != nullptr;
    forms::console::TConsoleWindowSystem system{FakeApi};
};

TConsoleInput Key(std::uint32_t code, bool pressed) {
    return {TConsoleInputKind::Key, code, pressed, 0, 0};
}

// The default place, 2,3, lies inside the display on its bottom row; a case passes its own where
// the position is what it checks.
TConsoleInput Button(std::uint32_t code, bool pressed, int x = 2, int y = 3) {
    return {TConsoleInputKind::Button, code, pressed, x, y};
}

TEST_F(ConsoleWindowSystem, NothingIsShownBeforeTheFirstFrameWhichIsTheBackgroundWhole) {
    const THandle window = ShownWindow(clBlue);
    EXPECT_EQ(system.ClientSize(window), (TSize{TDevices::Width, TDevices::Height}));
    EXPECT_TRUE(devices.Shown.empty()); // the console's text stays until the first frame
    const auto paint = system.PollEvent();
    ASSERT_TRUE(paint);
    ASSERT_EQ(paint->Kind, TEventKind::Paint);
    EXPECT_EQ(paint->Area, (TRect{0, 0, TDevices::Width, TDevices::Height}));
    TRasterTarget& target = system.BeginPaint(window);
    // Right and bottom are exclusive, so this covers row 1 alone from x 0 to 5. The other rows
    // must keep the background that the test never draws itself.
    const std::array<TRect, 1> line{{{0, 1, 6, 2}}};
    target.FillRects(clWhite, line);
    system.EndPaint(window);
    ASSERT_EQ(devices.Shown.size(), 1U);
    for (int y = 0; y < TDevices::Height; ++y) {
        // Runs over the padding as well, to show that neither the background nor the line spills
        // past x 5.
        for (int x = 0; x < TDevices::RowWords; ++x) {
            const std::uint32_t want =
                x >= TDevices::Width ? 0xDEADBEEF : XrgbOf(y == 1 ? clWhite : clBlue);
            EXPECT_EQ(devices.Shown[0][static_cast<std::size_t>((y * TDevices::RowWords) + x)],
                      want)
                << x << "," << y;
        }
    }
}

TEST_F(ConsoleWindowSystem, TheDevicesInputBecomesTheFormsEvents) {
    const THandle window = ShownWindow(clBlack);
    ASSERT_TRUE(system.PollEvent()); // the first paint
    struct TCase {
        const char* Name;
        std::vector<TConsoleInput> Inputs;
        std::vector<TEvent> Events;
    };
    // The cases share one system, so what one leaves held would show in the next one's Shift. Each
    // therefore releases what it presses, except the last, which leaves Ctrl, Alt and F2 down for
    // the Resumed check after the loop; a new case belongs before it.
    const std::vector<TCase> cases{
        {"right and left step, where the pointer is; releases raise nothing",
         {Button(BTN_RIGHT, true, 5, 1), Button(BTN_RIGHT, false), Button(BTN_LEFT, true),
          Button(BTN_LEFT, false)},
         {TEvent::MouseDown(window, mbRight, {}, {5, 1}),
          TEvent::MouseDown(window, mbLeft, {}, {2, 3})}},
        {"the buttons that do nothing raise nothing",
         {Button(BTN_SIDE, true), Button(BTN_SIDE, false), Button(BTN_EXTRA, true),
          Button(BTN_EXTRA, false)},
         {}},
        {"a held button is in the next press's state",
         {Button(BTN_MIDDLE, true), Button(BTN_RIGHT, true), Button(BTN_MIDDLE, false),
          Button(BTN_RIGHT, false)},
         {TEvent::MouseDown(window, mbMiddle, {}, {2, 3}),
          TEvent::MouseDown(window, mbRight, ssMiddle, {2, 3})}},
        {"Tab held: every repeat a Tab",
         {Key(KEY_TAB, true), Key(KEY_TAB, true), Key(KEY_TAB, false)},
         {TEvent::KeyDown(window, VK_TAB, {}), TEvent::KeyDown(window, VK_TAB, {})}},
        {"Ctrl alone: on its release",
         {Key(KEY_LEFTCTRL, true), Key(KEY_LEFTCTRL, false)},
         {TEvent::KeyDown(window, VK_CONTROL, {})}},
        {"Ctrl+Alt+F2: a switch, no key",
         {Key(KEY_LEFTCTRL, true), Key(KEY_LEFTALT, true), Key(KEY_F2, true)},
         {}},
    };
    for (const TCase& c : cases) {
        const std::vector<TEvent> events = EventsFor(c.Inputs);
        // Stops the test on a wrong count, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(events.size(), c.Events.size()) << c.Name;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].Kind, c.Events[i].Kind) << c.Name;
            EXPECT_EQ(events[i].Window, c.Events[i].Window) << c.Name;
            EXPECT_EQ(events[i].Button, c.Events[i].Button) << c.Name;
            EXPECT_EQ(events[i].Pos, c.Events[i].Pos) << c.Name;
            EXPECT_EQ(events[i].Key, c.Events[i].Key) << c.Name;
            EXPECT_EQ(events[i].Shift, c.Events[i].Shift) << c.Name;
        }
    }
    // One switch in all the cases, to console 2: Ctrl or F2 reported as a key would have failed
    // the last case, which expects no events.
    EXPECT_EQ(devices.Switches, std::vector<int>{2});
    // Back from the other console, nothing is held any more: F2 alone is a key again.
    const std::vector<TEvent> back = EventsFor(
        {{TConsoleInputKind::Resumed, 0, true, 0, 0}, Key(KEY_F2, true), Key(KEY_F2, false)});
    ASSERT_EQ(back.size(), 1U);
    EXPECT_EQ(back[0].Key, Word{VK_F1 + 1});
    EXPECT_EQ(back[0].Shift, TShiftState{});
}

// Both kinds of window get a target of size zero, so callers can draw and end the paint as usual,
// and nothing is presented.
TEST_F(ConsoleWindowSystem, AnUnknownOrHiddenWindowDrawsNothing) {
    EXPECT_EQ(system.ClientSize(99), TSize{});
    EXPECT_EQ(system.BeginPaint(99).Size(), TSize{});
    system.EndPaint(99);
    const THandle hidden = system.CreateWindow({});
    EXPECT_EQ(system.BeginPaint(hidden).Size(), TSize{});
    system.EndPaint(hidden);
    EXPECT_TRUE(devices.Shown.empty());
    EXPECT_FALSE(system.PollEvent());
}

TEST_F(ConsoleWindowSystem, ALostDisplayEndsTheLoopWithItsReason) {
    const THandle window = ShownWindow(clBlack);
    ASSERT_TRUE(system.PollEvent());
    // Set before the paint, yet BeginPaint still gets its frame, as that entry of the table does
    // not look at Lost. The failure first appears when EndPaint presents, and it has to wait there
    // until the loop asks for an event.
    devices.Lost = "lost the display /dev/dri/card0";
    system.BeginPaint(window);
    system.EndPaint(window); // as a paint unwinds: nothing thrown yet
    try {
        (void)system.WaitEvent();
        FAIL() << "no error";
    } catch (const EWindowSystemError& error) {
        EXPECT_STREQ(error.what(), "lost the display /dev/dri/card0");
    }
}

// The module's open as a signal comes while the seat is handed over (the user's Ctrl+C, the
// system's shutdown), then it opens as usual.
template <int Signal> void* OpenAsSignalComes(const TConsoleOpenRequest* /*request*/) {
    // Each Signal has its own devices, and being static they outlive this call, as the returned
    // pointer needs.
    static TDevices devices;
    (void)std::raise(Signal);
    return &devices;
}

// The whole program over devices whose open sees the signal: its status.
template <int Signal> int RunWithSignalDuringOpen() {
    // Static: the application keeps its window system, and so the devices, until the exit.
    static TConsoleApi api = FakeApi;
    // Only the open entry differs from FakeApi; the copy leaves the shared table as it was for the
    // fixture's tests.
    api.Open = &OpenAsSignalComes<Signal>;
    return RunVeskora([]() -> std::unique_ptr<TWindowSystem> {
        return std::make_unique<forms::console::TConsoleWindowSystem>(api);
    });
}

// The signal waits for the loop, which takes it as a close: status 0, not death by the signal.
TEST(ConsoleStartUp, ASignalWhileTheConsoleIsTakenEndsTheProgramWithStatusZero) {
    // The statement runs in a child process, so the raised signal cannot end the test program.
    // std::exit passes the program's status on, and a child killed by the signal would not match
    // ExitedWithCode(0).
    EXPECT_EXIT(std::exit(RunWithSignalDuringOpen<SIGTERM>()), testing::ExitedWithCode(0), "")
        << "SIGTERM";
    EXPECT_EXIT(std::exit(RunWithSignalDuringOpen<SIGINT>()), testing::ExitedWithCode(0), "")
        << "SIGINT";
}

TEST_F(ConsoleWindowSystem, AWaitTheKernelRefusesEndsTheLoopWithItsReason) {
    (void)ShownWindow(clBlack);
    // The first paint is taken here, or WaitEvent could return it without ever reaching the wait
    // that is to fail.
    ASSERT_TRUE(system.PollEvent());
    const auto thrown = ThrownWithoutDescriptors([&] { (void)system.WaitEvent(); });
    ASSERT_TRUE(thrown) << "no error";
    try {
        std::rethrow_exception(thrown);
    } catch (const EWindowSystemError& error) {
        EXPECT_STREQ(error.what(), "cannot wait for the console's devices: Invalid argument");
    }
}

} // namespace
