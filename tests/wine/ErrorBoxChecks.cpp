#include "Checks.h"
#include "Expected.h"
#include "Program.h"
#include "xharness/Wait.h"

#include <sstream>
#include <vector>

namespace wine {

namespace {

struct Box {
    std::string Caption;
    std::string Text;
    int OkX = 0;
    int OkY = 0;
};

std::vector<Box> Boxes(const Wine& wine, const Builds& builds) {
    std::string output;
    const auto status = wine.Run(builds.BoxProbe, {}, ExitBound, &output);
    Expect(status.IsSuccess(), "the box probe ended with " + status.Describe() + ": " + output);
    std::vector<Box> boxes;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Box box;
        std::string x;
        std::string y;
        if (std::getline(fields, box.Caption, '\t') && std::getline(fields, box.Text, '\t') &&
            std::getline(fields, x, '\t') && std::getline(fields, y)) {
            box.OkX = std::stoi(x);
            box.OkY = std::stoi(y);
            boxes.push_back(box);
        }
    }
    return boxes;
}

std::string Describe(const std::vector<Box>& boxes) {
    std::string text = std::to_string(boxes.size()) + " boxes";
    for (const auto& box : boxes) {
        text += " [\"" + box.Caption + "\": \"" + box.Text + "\"]";
    }
    return text;
}

// The throwing build steps on a right press and then throws "boom": one box, captioned with
// the title, the message with its full stop; the window behind takes no press while it is up;
// OK dismisses it and the loop goes on on the same screen.
void BoxAndLoopGoesOn(const Wine& wine, xharness::Desktop& desktop, const Builds& builds) {
    Program program(wine, desktop, builds.Throwing);
    program.WaitUntilReady();
    program.Click(3);
    std::vector<Box> boxes;
    Expect(xharness::WaitUntil(
               [&] {
                   boxes = Boxes(wine, builds);
                   return !boxes.empty();
               },
               StartBound, std::chrono::milliseconds(50)),
           "no message box after the throwing press");
    Expect(boxes.size() == 1 && boxes[0].Caption == "Veskora" && boxes[0].Text == "boom.",
           R"(expected one box "Veskora": "boom.", saw )" + Describe(boxes));
    const auto& monitor = program.Monitor();
    const xharness::Rectangle corner{monitor.X + 2, monitor.Y + 2, 1, 1};
    const auto red = desktop.X().Format().FromRgb(ScreenRgb[1]);
    Expect(xharness::WaitUntil([&] { return desktop.X().GetImage(corner).Pixels[0] == red; },
                               ChangeBound),
           "screen 1 is not shown behind the box");
    // A right press on the window behind the box: taken, it would step to 2 and throw again.
    desktop.Pointer().MovePointer(corner.X, corner.Y);
    program.Click(3);
    desktop.Pointer().MovePointer(boxes[0].OkX, boxes[0].OkY);
    program.Click(1);
    Expect(xharness::WaitUntil(
               [&] {
                   boxes = Boxes(wine, builds);
                   return boxes.empty();
               },
               ChangeBound, std::chrono::milliseconds(50)),
           "after OK: " + Describe(boxes));
    program.ExpectRunning("OK");
    program.WaitForScreen(1);
    // Had the press behind the box been taken this would show 1, not 0.
    program.WaitForFocus();
    program.Click(1);
    program.WaitForScreen(0);
    program.Close();
}

} // namespace

void AddErrorBoxChecks(CheckRunner& checks, const Wine& wine, xharness::Desktop& desktop,
                       const Builds& builds) {
    checks.Run("a throwing handler shows one box, the window waits, OK goes on",
               [&] { BoxAndLoopGoesOn(wine, desktop, builds); });
}

} // namespace wine
