/*
 * Checks what the program shows on sway at whole scales, at a fractional scale and on two monitors
 * of different scale. Each function starts its own compositor session, pointer and program, then
 * walks the program through rows that build on each other, ending with the Shift that closes it.
 * The rows capture these locals by reference, so they have to run before the function returns.
 */
#include "SwayBackend.h"
#include "WaylandChecks.h"
#include "WaylandProgram.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/CommonChecks.h"
#include "xharness/Wait.h"

#include <algorithm>
#include <cstdio>

namespace wayland_e2e {

namespace {

// Lets the tree be searched whether or not sway pretty-prints its JSON. Spaces inside strings go
// too, so the texts searched for must contain none.
std::string WithoutSpace(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
        text.end());
    return text;
}

} // namespace

void AddScreensChecks(kit::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    VirtualPointer pointer;
    SwayBackend backend(sway, pointer, {context.Program, context.ThrowingProgram}, context.Width,
                        context.Height, "sway " + context.Scale);
    // The whole table at scale 1; at the other scales what the scale changes: the screens.
    if (context.Scale == "1") {
        kit::AddCommonChecks(table, backend);
    } else {
        kit::AddFirstFrameCheck(table, backend);
        kit::AddWalkCheck(table, backend);
    }
    // A fresh run for the rows below, separate from what the backend's checks started on the same
    // sway.
    WaylandProgram run(sway, &pointer, context.Program, context.Width, context.Height);
    table.Run("one fullscreen toplevel: title Veskora, app id veskora", [&] {
        (void)run.ExpectScreen();
        const std::string tree = WithoutSpace(sway.Message({"-t", "get_tree"}));
        const auto at = tree.find(R"("name":"Veskora")");
        kit::Expect(at != std::string::npos, "no window named Veskora in sway's tree");
        // Keeps the text from the name up to the next opening brace, so that a property of a later
        // node cannot satisfy the check. With no brace left, the length is too large and substr
        // stops at the end of the text.
        const std::string window = tree.substr(at, tree.find('{', at) - at);
        for (const char* property : {R"("app_id":"veskora")", R"("fullscreen_mode":1)"}) {
            kit::Expect(window.find(property) != std::string::npos,
                        std::string("the window lacks ") + property + ": " + window);
        }
    });
    const std::string other = context.Scale == "1" ? "2" : "1";
    table.Run("the monitor's scale changed to " + other + ": pattern 13 still exact", [&] {
        // Steps before the scale changes, so that the program has to adapt a grid it already
        // shows.
        run.Kit().StepTo(13);
        (void)sway.Message({"output", "HEADLESS-1", "scale", other});
        std::printf("    %s\n", run.ExpectScreen().c_str());
    });
    table.Run("Shift closes it with status 0, nothing on standard error", [&] {
        run.ExpectShiftCloses();
        const std::string error = run.Process().StandardError();
        kit::Expect(error.empty(), "standard error: " + error);
    });
}

void AddFractionalChecks(kit::CheckTable& table, const WaylandContext& context) {
    Sway sway;
    VirtualPointer pointer;
    WaylandProgram run(sway, &pointer, context.Program, context.Width, context.Height);
    table.Run("at scale " + context.Scale + ": pattern 0, and a warning", [&] {
        run.ExpectScreen();
        // Polls, since the right pixels on the screen do not prove that the warning has been
        // written yet.
        kit::Expect(xharness::WaitUntil(
                        [&] {
                            return run.Process().StandardError().find("grid may not be exact") !=
                                   std::string::npos;
                        },
                        kit::StateBound),
                    "no warning; standard error: " + run.Process().StandardError());
    });
    table.Run("Shift closes it with status 0; the warning was the one line", [&] {
        run.ExpectShiftCloses();
        const std::string error = run.Process().StandardError();
        // The first newline being the last character means exactly one line. For empty text both
        // sides of that comparison would be npos, so it is the search for "warning: " that rejects
        // it.
        kit::Expect(error.find("warning: ") != std::string::npos &&
                        error.find('\n') == error.size() - 1,
                    "standard error is not one warning line: \"" + error + "\"");
        std::printf("    warned once: %s", error.c_str());
    });
}

void AddTwoOutputChecks(kit::CheckTable& table, const WaylandContext& context) {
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
    WaylandProgram run(sway, &pointer, context.Program, context.Width, context.Height);
    table.Run("first frame on the first monitor", [&] { (void)run.ExpectFirstFrame(); });
    // For example, 1920 x 1080 at scale 1 gives a second monitor of 3844 x 2162 pixels, which is
    // 1922 x 1081 logical ones at scale 2. The layout is then 1920 + 1922 = 3842 wide and 1081
    // high, and the pointer goes to (960, 540), the middle of the first monitor.
    table.Run("thirteen right presses: pattern 13 exact on the first monitor", [&] {
        // Absolute motion spans the whole layout: both outputs side by side, in logical pixels.
        run.MoveTo(context.Width / scale / 2, context.Height / scale / 2,
                   context.Width / scale + context.Width + 2, context.Height + 1);
        run.Kit().StepTo(13);
    });
    // The program keeps running across the move, so pattern 13 has to be redrawn for another size
    // and scale without a further press.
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
