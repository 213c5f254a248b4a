// Veskora started as a desktop's launcher starts it, under window managers that keep startup
// sequences: the sequence is tied to the window before it is mapped and ended once it is,
// the launch's time is the one the window manager is asked with, and a setting not to focus
// new windows is the user's to keep. Everything the program sends is read back in the
// server's own order through X RECORD.
#include "Launcher.h"
#include "Managers.h"
#include "Observed.h"
#include "RequestRecord.h"
#include "kit/Bounds.h"
#include "kit/CheckFailure.h"
#include "kit/CheckTable.h"
#include "kit/Driver.h"
#include "kit/Launch.h"
#include "kit/SuiteRunner.h"
#include "oracle/Patterns.h"
#include "xharness/ClientWindows.h"
#include "xharness/CursorImage.h"
#include "xharness/Desktop.h"
#include "xharness/Wait.h"

#include <X11/keysym.h>
#include <functional>
#include <memory>
#include <string>

using kit::CheckTable;
using kit::Expect;
using namespace startup_e2e;

namespace {

struct Context {
    std::string Program;
};

// One start of the program, found by its class, stopped by pid when the object goes.
class Run {
  public:
    // Returns once the program's window has been found and pattern 0 is on the screen, so callers
    // can observe or send input straight away; otherwise it throws.
    Run(xharness::Desktop& desktop, const std::string& program, const std::string& startupId)
        : desktop_(desktop) {
        kit::ProgramCommand command;
        command.Program = program;
        command.Env = desktop.ProgramEnvironment();
        // Removed first so that an empty startupId means the program gets no ID, whatever the
        // desktop's environment holds.
        command.Env.Unset("DESKTOP_STARTUP_ID");
        if (!startupId.empty()) {
            command.Env.Set("DESKTOP_STARTUP_ID", startupId);
        }
        process_ = kit::StartProgram(command);
        const auto found = xharness::WaitForClient(desktop.X(), "veskora", kit::StateBound);
        Expect(found.has_value(),
               "no window of class veskora; standard error: " + process_->StandardError());
        window_ = *found;
        // Pattern 0 on the middle pixel: the map, and the events before it, were handled.
        const auto area = desktop.X().ScreenArea();
        const xharness::Rectangle middle{area.Width / 2, area.Height / 2, 1, 1};
        const std::uint32_t blue = desktop.X().Format().FromRgb(oracle::PatternRgb.front());
        Expect(
            xharness::WaitUntil([&] { return desktop.X().GetImage(middle).Pixels.front() == blue; },
                                kit::StateBound),
            "pattern 0 never showed in the middle of the screen");
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() { process_->Stop(); }

    [[nodiscard]] xcb_window_t Window() const { return window_; }

    void ExpectFocus(const std::string& when) {
        const auto& x = desktop_.X();
        Expect(xharness::WaitUntil([&] { return x.InputFocus() == window_; }, kit::StateBound),
               "Veskora has no keyboard focus " + when + "; it is on window " +
                   std::to_string(x.InputFocus()));
    }
    void ExpectKeyCloses() {
        // The key goes to whichever window has the focus, so an exit here shows that keyboard
        // input really arrives, beyond what the server's focus value tells. Callers run
        // ExpectFocus first.
        desktop_.Keyboard().Tap(XK_Escape);
        const auto status = process_->WaitExit(kit::ExitBound);
        Expect(status.has_value(), "Escape did not close Veskora");
        Expect(status->IsSuccess(), "Veskora ended with " + status->Describe());
    }

  private:
    xharness::Desktop& desktop_;
    std::unique_ptr<xharness::Process> process_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

// The atoms are passed by position, so their order has to follow that of StartupAtoms.
StartupAtoms AtomsOf(xharness::Connection& x) {
    return {x.Atom("_NET_STARTUP_ID"), x.Atom("_NET_WM_USER_TIME"),
            x.Atom("_NET_STARTUP_INFO_BEGIN"), x.Atom("_NET_STARTUP_INFO"),
            x.Atom("_NET_ACTIVE_WINDOW")};
}

// What the launch and its observation leave for the checks after it.
struct Launch {
    // Expected both in _NET_STARTUP_ID and in the "remove:" message.
    std::string Id;
    // The server's time of the key press in the launcher, expected as the window's user time and
    // in the request for activation.
    xcb_timestamp_t Time = 0;
    // Filled once by the first check; the later checks read it and do not observe again.
    Observed Seen;
    // Kept running after the first check, because the focus and Escape check still needs the
    // program.
    std::unique_ptr<Run> Program;
};

// The pointer's image over the launcher: the window manager's busy pointer while it keeps a
// startup sequence. Nothing where the server cannot tell.
std::optional<xharness::CursorImage> PointerOverLauncher(xharness::Desktop& desktop) {
    // The image shown depends on the window under the pointer, so the pointer is put back over the
    // launcher before each reading.
    desktop.Pointer().MovePointer(100, 50);
    return xharness::CurrentCursor(desktop.X());
}

// The checks are one launch cut into parts and depend on their order. The first launches the
// program and records what it sent, the next two judge that record, the third also closes the
// program, and the last looks at the pointer afterwards. They share their state through the shared
// pointers each of them captures.
void AddLaunchWithId(CheckTable& table, xharness::Desktop& desktop, Manager& manager,
                     const Context& context) {
    auto launch = std::make_shared<Launch>();
    auto launcher = std::make_shared<Launcher>(desktop);
    auto idle = std::make_shared<std::optional<xharness::CursorImage>>();
    auto busySeen = std::make_shared<bool>(false);
    table.Run(
        "a launch with a startup ID: _NET_STARTUP_ID and the launch's time as "
        "_NET_WM_USER_TIME are on the window before it is mapped",
        [&, launch, launcher, idle, busySeen] {
            launcher->TakeFocus();
            *idle = PointerOverLauncher(desktop);
            // The key comes before Begin because the ID has to carry its time.
            launch->Time = launcher->TypeKey();
            launch->Id = launcher->Begin(launch->Time);
            *busySeen = idle->has_value() &&
                        xharness::WaitUntil([&] { return PointerOverLauncher(desktop) != **idle; },
                                            std::chrono::milliseconds(5000));
            // Puts the focus back on the launcher just before the start, so that focus on the
            // program's window later is a change this launch brought about.
            launcher->TakeFocus();
            // Has to exist before the program starts, or its first requests, among them the
            // properties set before mapping, would be missing.
            RequestRecord record(desktop.Server().Display());
            launch->Program = std::make_unique<Run>(desktop, context.Program, launch->Id);
            // Waits until the manager has worked through its queue, so that its handling of the
            // new window is over when the record is read.
            manager.Sync();
            const auto window = launch->Program->Window();
            launch->Seen = Observe(record.OfClientOf(window), window, desktop.X().Root(),
                                   AtomsOf(desktop.X()));
            const auto& seen = launch->Seen;
            // At is a position in the recorded order, so the smaller one came first. This check
            // also establishes that StartupId and MapRequest are present, which the two checks
            // below rely on when they dereference them.
            Expect(seen.StartupId && seen.MapRequest && seen.StartupId->At < *seen.MapRequest,
                   "not set before MapWindow: " + seen.Describe());
            Expect(seen.StartupId->Text == launch->Id, "_NET_STARTUP_ID is \"" +
                                                           seen.StartupId->Text + "\", the ID \"" +
                                                           launch->Id + "\"");
            // Both the place and the value count: the property must precede the map request and
            // hold exactly the time of the key press.
            Expect(seen.UserTime && seen.UserTime->At < *seen.MapRequest &&
                       seen.UserTime->Word == launch->Time,
                   "the launch's time is " + std::to_string(launch->Time) + ": " + seen.Describe());
        });
    table.Run("the startup sequence ends once the window is mapped: \"remove:\" with its ID, "
              "in 20-byte pieces to the root",
              [&, launch] {
                  const auto& seen = launch->Seen;
                  Expect(seen.Chunking.empty(), "the pieces: " + seen.Chunking);
                  // Exactly one message is accepted, so a second "remove:" fails as well as a
                  // missing one; front() below depends on this.
                  Expect(seen.Messages.size() == 1, "X messages: " + seen.Describe());
                  const auto& message = seen.Messages.front();
                  // Compared with Mapped and not with MapRequest: under a window manager the
                  // request is redirected, and the window is mapped at some later point.
                  Expect(seen.Mapped && *seen.Mapped < message.At,
                         "not after the window was mapped: " + seen.Describe());
                  // Parsing first means that an ID sent with quotes or escapes still compares
                  // equal to the plain one.
                  const auto parsed = ParseXMessage(message.Text);
                  Expect(parsed && parsed->Type == "remove" && parsed->Keys.contains("ID") &&
                             parsed->Keys.at("ID") == launch->Id,
                         "the message \"" + message.Text + "\" for the ID \"" + launch->Id + "\"");
              });
    table.Run("asks for the focus with the launch's time, and has the keyboard: Escape closes "
              "it with status 0",
              [&, launch] {
                  const auto& seen = launch->Seen;
                  // The manager can weigh this time against the launcher's _NET_WM_USER_TIME,
                  // which TypeKey set to the same value, so the request is not older than the
                  // user's last action there.
                  Expect(seen.Activation && seen.Activation->Word == launch->Time,
                         "the launch's time is " + std::to_string(launch->Time) + ": " +
                             seen.Describe());
                  launch->Program->ExpectFocus("after a launch with the launch's time");
                  launch->Program->ExpectKeyCloses();
                  launch->Program.reset();
              });
    table.Run("the window manager's busy pointer for the launch has gone once Veskora was up",
              [&, idle, busySeen] {
                  // If no busy pointer was seen, a match with the idle image would prove nothing.
                  // When busySeen is true, idle is known to hold an image, which makes the double
                  // dereference below valid.
                  if (!*busySeen) {
                      throw kit::NotChecked(manager.Name() +
                                            " showed no busy pointer for the sequence here, so "
                                            "its end cannot be seen on the pointer");
                  }
                  // Well within mutter's own 15 s timeout, which would end it anyway.
                  Expect(xharness::WaitUntil([&] { return PointerOverLauncher(desktop) == **idle; },
                                             std::chrono::milliseconds(8000)),
                         "the pointer is still busy after Veskora was mapped and has ended");
              });
    table.NotChecked("DESKTOP_STARTUP_ID is gone from the program's own environment",
                     "/proc shows only the environment it started with (the unit test "
                     "TakeEnvironment shows it taken out)");
}

void AddLaunchFromTerminal(CheckTable& table, xharness::Desktop& desktop, Manager& manager,
                           bool focusNew, const Context& context) {
    table.Run(std::string("typed in a terminal, no startup ID: no time of its own making, ") +
                  (focusNew ? "and the window manager's rule gives it the keyboard"
                            : "the terminal keeps the keyboard, and one click on the pattern "
                              "gives it to Veskora"),
              [&] {
                  // A Launcher stands in for the terminal: it gets the focus and a typed key, but
                  // Begin is not called, so no startup sequence exists.
                  Launcher terminal(desktop);
                  terminal.TakeFocus();
                  terminal.TypeKey();
                  RequestRecord record(desktop.Server().Display());
                  Run run(desktop, context.Program, "");
                  manager.Sync();
                  const auto seen = Observe(record.OfClientOf(run.Window()), run.Window(),
                                            desktop.X().Root(), AtomsOf(desktop.X()));
                  // Checks for absence, which means something because it comes late: the program
                  // has already shown its pattern and the manager has answered Sync. A startup ID,
                  // a user time, an X message or an activation request would each fail it.
                  Expect(!seen.StartupId && !seen.UserTime && seen.Messages.empty() &&
                             !seen.Activation,
                         "without a launch: " + seen.Describe());
                  if (!focusNew) {
                      // Read once without waiting, since the manager has caught up through Sync
                      // and would have moved the focus by now.
                      Expect(desktop.X().InputFocus() == terminal.Window(),
                             "the focus moved from the terminal to window " +
                                 std::to_string(desktop.X().InputFocus()));
                      // The Run constructor saw pattern 0 on this middle pixel, so the click lands
                      // on the program's picture.
                      desktop.Pointer().MovePointer(desktop.X().ScreenArea().Width / 2,
                                                    desktop.X().ScreenArea().Height / 2);
                      desktop.Pointer().Click(1);
                  }
                  // Both cases end with the keyboard on the program; they differ in whether the
                  // manager or the click put it there.
                  run.ExpectFocus(focusNew ? "once shown" : "after a click on it");
                  run.ExpectKeyCloses();
              });
}

kit::SuiteRunner::Suite Under(std::function<std::unique_ptr<Manager>(xharness::Desktop&)> start,
                              bool focusNew, const Context& context) {
    // context is captured by reference because main builds the suites before the command line is
    // read; a copy made here would hold an empty path. It must outlive the returned function.
    return [start = std::move(start), focusNew, &context](CheckTable& table) {
        xharness::DesktopOptions options;
        options.Server.Width = 800;
        options.Server.Height = 600;
        // The server lets one client at a time manage the root window, and start brings the
        // manager under test.
        options.WithWindowManager = false;
        xharness::Desktop desktop(options);
        // Declared after desktop so that it is destroyed first, while the display it runs on still
        // exists.
        std::unique_ptr<Manager> manager;
        try {
            manager = start(desktop);
        } catch (const std::exception& e) {
            // A manager that cannot start says nothing about the program, so this is recorded as
            // not checked and the suite ends here.
            table.NotChecked("the window manager starts", e.what());
            return;
        }
        table.SetPrefix(manager->Name() + ": ");
        // This launch goes first and closes its program in its third check, before the terminal
        // launch looks for a window of the same class.
        AddLaunchWithId(table, desktop, *manager, context);
        AddLaunchFromTerminal(table, desktop, *manager, focusNew, context);
    };
}

} // namespace

int main(int argc, char** argv) {
    Context context;
    kit::SuiteRunner runner;
    runner.Name = "veskora_e2e_startup";
    // The flag after each starter has to agree with the manager's own setting: it picks which
    // focus behaviour AddLaunchFromTerminal expects. For "openbox-focus-new-no" both are false.
    runner.Suites = {
        {"openbox", Under([](auto& d) { return Manager::Openbox(d, true); }, true, context)},
        {"openbox-focus-new-no",
         Under([](auto& d) { return Manager::Openbox(d, false); }, false, context)},
        {"mutter", Under([](auto& d) { return Manager::Mutter(d); }, true, context)},
    };
    runner.Options = {
        {"--program", {[&](const std::string& v) { context.Program = v; }, true, "PATH"}},
    };
    // No suite is skipped as a whole; a manager that fails to start is reported inside the suite's
    // table instead.
    runner.SkipReason = [](const std::string&) { return std::string(); };
    return runner.Main(argc, argv);
}
