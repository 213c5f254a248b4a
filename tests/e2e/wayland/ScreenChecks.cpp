#include "Bounds.h"
#include "CheckFailure.h"
#include "TestPatterns.h"
#include "WaylandChecks.h"
#include "WaylandProgram.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace wayland_e2e {

namespace {

std::string WithoutSpace(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
        text.end());
    return text;
}

} // namespace

void AddScreensChecks(e2e::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    VirtualPointer pointer;
    WaylandProgram run(sway, &pointer, context.Program);
    table.Run("first frame: only pattern 0 or the screen from before",
              [&] { std::printf("    %d screenshots looked at\n", run.ExpectFirstFrame()); });
    run.MoveTo(context.Width / 2, context.Height / 2, context.Width, context.Height);
    for (int pattern = 1; pattern < e2e::PatternCount; ++pattern) {
        table.Run("right press to pattern " + std::to_string(pattern), [&] {
            e2e::Expect(run.Pattern() == pattern - 1, "an earlier step failed");
            run.Click("right");
            run.ExpectScreen();
        });
    }
    table.Run("right press on the last screen keeps it, left goes back to 13", [&] {
        run.Click("right");
        run.Click("left");
        run.ExpectScreen();
    });
    const std::array<const char*, 3> idle = {"middle", "side", "scroll"};
    // Each must change nothing: the left and right presses after it reach the program in
    // order, so a wrong step would show as a wrong screen after them.
    for (const char* press : idle) {
        table.Run(std::string(press) + " changes nothing (left and right after it step)", [&] {
            if (std::string(press) == "scroll") {
                run.Scroll();
            } else {
                run.Click(press);
            }
            run.Click("left");
            run.ExpectScreen();
            run.Click("right");
            run.ExpectScreen();
        });
    }
    table.Run("Tab leaves it open (left and right after it step)", [&] {
        sway.Type({"-s", "1000", "-k", "Tab"});
        run.Click("left");
        run.ExpectScreen();
        run.Click("right");
        run.ExpectScreen();
    });
    table.Run("one fullscreen toplevel: title Veskora, app id veskora", [&] {
        const std::string tree = WithoutSpace(sway.Message({"-t", "get_tree"}));
        const auto at = tree.find(R"("name":"Veskora")");
        e2e::Expect(at != std::string::npos, "no window named Veskora in sway's tree");
        const std::string window = tree.substr(at, tree.find('{', at) - at);
        for (const char* property : {R"("app_id":"veskora")", R"("fullscreen_mode":1)"}) {
            e2e::Expect(window.find(property) != std::string::npos,
                        std::string("the window lacks ") + property + ": " + window);
        }
    });
    const std::string other = context.Scale == "1" ? "2" : "1";
    table.Run("the monitor's scale changed to " + other + ": pattern 13 still exact", [&] {
        (void)sway.Message({"output", "HEADLESS-1", "scale", other});
        std::printf("    %s\n", run.ExpectScreen().c_str());
    });
    table.Run("Shift closes it with status 0, nothing on standard error", [&] {
        run.ExpectShiftCloses();
        const std::string error = run.Process().StandardError();
        e2e::Expect(error.empty(), "standard error: " + error);
    });
}

void AddFractionalChecks(e2e::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    VirtualPointer pointer;
    WaylandProgram run(sway, &pointer, context.Program);
    table.Run("at scale " + context.Scale + ": pattern 0, and a warning", [&] {
        run.ExpectScreen();
        e2e::Expect(xharness::WaitUntil(
                        [&] {
                            return run.Process().StandardError().find("grid may not be exact") !=
                                   std::string::npos;
                        },
                        e2e::StateBound),
                    "no warning; standard error: " + run.Process().StandardError());
    });
    table.Run("Shift closes it with status 0; the warning was the one line", [&] {
        run.ExpectShiftCloses();
        const std::string error = run.Process().StandardError();
        e2e::Expect(error.find("warning: ") != std::string::npos &&
                        error.find('\n') == error.size() - 1,
                    "standard error is not one warning line: \"" + error + "\"");
        std::printf("    warned once: %s", error.c_str());
    });
}

void AddTwoOutputChecks(e2e::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    const int scale = context.IntegerScale();
    // The second monitor has twice the first's pixels and scale 2, right of it.
    (void)sway.Message({"create_output"});
    (void)sway.Message(
        {"output", "HEADLESS-2", "mode",
         std::to_string(context.Width * 2 + 4) + "x" + std::to_string(context.Height * 2 + 2),
         "scale", "2", "position", std::to_string(context.Width / scale), "0"});
    (void)sway.Message({"focus", "output", "HEADLESS-1"});
    sway.ShowOutput("HEADLESS-1");
    VirtualPointer pointer;
    WaylandProgram run(sway, &pointer, context.Program);
    table.Run("first frame on the first monitor", [&] { (void)run.ExpectFirstFrame(); });
    table.Run("thirteen right presses: pattern 13 exact on the first monitor", [&] {
        // Absolute motion spans the whole layout: both outputs side by side, in logical pixels.
        run.MoveTo(context.Width / scale / 2, context.Height / scale / 2,
                   context.Width / scale + context.Width + 2, context.Height + 1);
        for (int press = 0; press < 13; ++press) {
            run.Click("right");
        }
        run.ExpectScreen();
    });
    table.Run("moved to the monitor at scale 2: pattern 13 exact there", [&] {
        (void)sway.Message(
            {"[app_id=\"veskora\"]", "move", "container", "to", "output", "HEADLESS-2"});
        (void)sway.Message({"focus", "output", "HEADLESS-2"});
        sway.ShowOutput("HEADLESS-2");
        std::printf("    %s\n", run.ExpectScreen().c_str());
    });
    table.Run("Shift closes it with status 0", [&] { run.ExpectShiftCloses(); });
}

} // namespace wayland_e2e
