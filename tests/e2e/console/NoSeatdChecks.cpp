#include "ConsoleChecks.h"
#include "GuestProgram.h"
#include "kit/CheckFailure.h"
#include "xharness/Wait.h"

namespace console_e2e {

namespace {

constexpr const char* Socket = "/run/seatd.sock";

// Until the guest's shell command succeeds, within the bound for a state.
bool Until(Guest& guest, const std::string& command) {
    return xharness::WaitUntil([&] { return guest.Line().Shell(command).Status == 0; },
                               kit::StateBound, std::chrono::milliseconds(50));
}

// seatd started as the guest's init starts it, unless it runs; with nothing of the guest's
// command line, so that no answer waits on the daemon. True once its socket is there.
bool StartSeatd(Guest& guest) {
    (void)guest.Line().Shell(
        "pidof seatd >/dev/null || seatd -g video </dev/null >/tmp/seatd.log 2>&1 3>&- &");
    return Until(guest, std::string("test -S ") + Socket);
}

// seatd up with its socket, also when the check before could not start it again.
void ExpectSeatdUp(Guest& guest) {
    kit::Expect(StartSeatd(guest),
                "seatd is not up: " + guest.Line().Shell("cat /tmp/seatd.log").Text());
}

// seatd stopped for as long as it lives, then started again as the guest's init starts it.
class TSeatdStopped {
  public:
    explicit TSeatdStopped(Guest& guest) : guest_(guest) {
        ExpectSeatdUp(guest_);
        const auto stopped = guest_.Line().Shell("kill $(pidof seatd)");
        kit::Expect(stopped.Status == 0, "cannot stop seatd: " + stopped.Text());
        // Its socket goes with it: a start after that finds no seat daemon at all.
        kit::Expect(Until(guest_, std::string("! pidof seatd && ! test -e ") + Socket),
                    "seatd did not stop");
    }
    TSeatdStopped(const TSeatdStopped&) = delete;
    TSeatdStopped& operator=(const TSeatdStopped&) = delete;
    ~TSeatdStopped() {
        try {
            (void)StartSeatd(guest_);
        } catch (const std::exception&) {
            // the next check that needs seatd says what it found
        }
    }

  private:
    Guest& guest_;
};

// seatd's socket open to root alone for as long as it lives, then to its group again.
class TSeatdClosed {
  public:
    explicit TSeatdClosed(Guest& guest) : guest_(guest) {
        ExpectSeatdUp(guest_);
        const auto closed = guest_.Line().Shell(std::string("chmod 0600 ") + Socket);
        kit::Expect(closed.Status == 0, "cannot close seatd's socket: " + closed.Text());
    }
    TSeatdClosed(const TSeatdClosed&) = delete;
    TSeatdClosed& operator=(const TSeatdClosed&) = delete;
    ~TSeatdClosed() {
        try {
            (void)guest_.Line().Shell(std::string("chmod 0770 ") + Socket);
        } catch (const std::exception&) {
            // the guest goes with the suite
        }
    }

  private:
    Guest& guest_;
};

} // namespace

void AddNoSeatdChecks(kit::CheckTable& table, ConsoleBackend& backend,
                      const ConsoleContext& context) {
    auto& guest = backend.Machine();
    table.Run("seatd stopped, as root: libseat's own seat, the pattern, q ends it with 0, the "
              "console back",
              [&] {
                  const TSeatdStopped stopped(guest);
                  GuestProgram run(backend, context.Program, "root");
                  run.ExpectFirstFrame();
                  run.Press(kit::Button::Right);
                  run.ExpectPattern();
                  run.Drive().Tap({"q"});
                  (void)run.ExpectExit(0, "q");
                  run.ExpectConsoleBack();
              });
    table.Run("seatd stopped, as its user: one line saying neither logind nor seatd runs", [&] {
        const TSeatdStopped stopped(guest);
        GuestProgram run(backend, context.Program);
        ExpectStartUpError(run, std::string("neither logind nor seatd runs here (no ") + Socket);
    });
    table.Run("seatd's socket closed to its user: one line saying so, status 1", [&] {
        const TSeatdClosed closed(guest);
        GuestProgram run(backend, context.Program);
        ExpectStartUpError(run, std::string("this user may not open ") + Socket);
    });
}

} // namespace console_e2e
