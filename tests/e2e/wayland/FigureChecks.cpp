/*
 * Runs the program once under sway, prints how long it takes to show screens, how much memory it
 * holds and how often it wakes, and checks its first buffer and its key repeat. The table's rows
 * share that one process, so their order matters: the timing row makes the presses that the
 * protocol log row then averages, and the idle row must follow the held Tab to show that the
 * repeat stopped. Screen times come from a steady clock, memory and wake-ups from /proc, and
 * commit times from the log on the program's standard error.
 */
#include "ProtocolLog.h"
#include "WaylandChecks.h"
#include "WaylandProgram.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"

#include <cstdio>
#include <fstream>
#include <thread>

namespace wayland_e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Compares the whole first word of each line, colon included, so that "voluntary_ctxt_switches"
// does not match the "nonvoluntary_ctxt_switches" line. A unit after the number is left unread. If
// the process is gone the file does not open, the loop never runs and the throw below reports it.
long StatusField(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string name; in >> name;) {
        if (name == key + ":") {
            long value = 0;
            in >> value;
            return value;
        }
        // Drops the rest of the line, so that the next word read is a key again and not part of
        // this value.
        in.ignore(1 << 16, '\n');
    }
    throw kit::CheckFailure("no " + key + " for pid " + std::to_string(pid));
}

// Sums both kinds of context switch as the kernel counts them for the process's main thread. The
// total only grows, so callers use the difference between two readings.
long WakeUps(pid_t pid) {
    return StatusField(pid, "voluntary_ctxt_switches") +
           StatusField(pid, "nonvoluntary_ctxt_switches");
}

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Figures poll one corner pixel (a 1 x 1 capture is cheap), so they are upper bounds that
// include one grim run; the screens are proved whole elsewhere.
void TimedPress(WaylandProgram& run, std::uint32_t corner, const std::string& what) {
    // Taken before the click is sent, so the figure includes sending it.
    const auto pressed = Clock::now();
    run.Click("right");
    run.ExpectCorner(corner, what + " never reached the corner");
    std::printf("    figure: press to %s in the corner: %lld ms\n", what.c_str(), MsSince(pressed));
    (void)run.ExpectScreen();
}

} // namespace

void AddFigureChecks(kit::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    VirtualPointer pointer;
    WaylandProgram run(sway, &pointer, context.Program, context.Width, context.Height, true);
    const pid_t pid = run.Process().Pid();
    table.Run("start-up, press and memory figures", [&] {
        run.ExpectCorner(0x0000FFU, "pattern 0 never reached the corner");
        std::printf("    figure: exec to pattern 0 in the corner: %lld ms\n",
                    MsSince(run.Started()));
        (void)run.ExpectScreen();
        std::printf("    figure: memory on pattern 0: %ld kB resident\n",
                    StatusField(pid, "VmRSS"));
        run.MoveTo(context.Width / 2, context.Height / 2, context.Width, context.Height);
        TimedPress(run, 0xFF0000U, "solid screen 1");
        // Stops one short, so that the timed press below is the step from 12 to 13.
        run.Kit().StepTo(12);
        TimedPress(run, 0xFFFFFFU, "grid screen 13 (its frame in the corner)");
        std::printf("    figure: memory on grid screen 13: %ld kB resident\n",
                    StatusField(pid, "VmRSS"));
        run.Click("left");
        (void)run.ExpectScreen();
        std::printf("    figure: memory back on solid screen 12: %ld kB resident\n",
                    StatusField(pid, "VmRSS"));
    });
    table.Run("figures from the program's own protocol log", [&] {
        // The log's stamps are wall-clock time, so the start must be too; the steady clock behind
        // MsSince could not be compared with them.
        const auto figures =
            ReadProtocolFigures(run.Process().StandardError(), run.StartedWallClock());
        kit::Expect(figures.ExecToFirstCommitMs.has_value(), "no commit in the protocol log");
        std::printf("    figure: exec to first frame committed: %.1f ms\n",
                    *figures.ExecToFirstCommitMs);
        kit::Expect(figures.Presses > 0, "no right press followed by a commit in the log");
        std::printf("    figure: right press to frame committed: %.2f ms average, %.2f ms worst, "
                    "%d presses\n",
                    figures.AveragePressToCommitMs, figures.WorstPressToCommitMs, figures.Presses);
    });
    table.Run("first buffer: the stretched pixel, made and attached after the first configure",
              [&] {
                  const std::string log = run.Process().StandardError();
                  const std::string steps = FirstBufferSteps(log);
                  kit::Expect(steps == "xdg_surface.ack_configure wl_shm_pool.create_buffer "
                                       "wl_surface.attach",
                              "first protocol steps: " + steps);
                  kit::Expect(FirstBufferIsStretchedPixel(log),
                              "the first buffer is not the 3 x 3 stretched pixel");
              });
    table.Run("a held Tab repeats and leaves it open", [&] {
        const long before = WakeUps(pid);
        // Held 1.5 s, well past sway's 600 ms delay; at its 25 repeats a second, 900 ms of
        // repeating is some 22 timer wake-ups.
        sway.Type({"-s", "1000", "-P", "Tab", "-s", "1500", "-p", "Tab"});
        const long held = WakeUps(pid) - before;
        std::printf("    figure: wake-ups while Tab was held 1.5 s: %ld\n", held);
        kit::Expect(run.Process().Running(), "a held Tab closed it");
        // About 22 repeats are expected (900 ms at 25 a second); 15 leaves room for a late start
        // or merged wake-ups, yet is more than one press and release should cause.
        kit::Expect(held >= 15,
                    "a held key did not repeat (" + std::to_string(held) + " wake-ups)");
    });
    table.Run("idle after the held key: no wake-up in 2 s", [&] {
        // A measurement over a span, not a wait for a state: the span is the figure.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Read after the 200 ms pause, so that wake-ups from the key's release are not counted as
        // idle ones.
        const long before = WakeUps(pid);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long idle = WakeUps(pid) - before;
        std::printf("    figure: wake-ups in 2 s idle after a held key: %ld\n", idle);
        kit::Expect(idle == 0, "an idle Veskora woke " + std::to_string(idle) + " times in 2 s");
    });
    table.Run("Shift closes it with status 0", [&] { run.ExpectShiftCloses(); });
}

} // namespace wayland_e2e
