#include "ConsoleChecks.h"
#include "GuestProgram.h"
#include "kit/CheckFailure.h"

namespace console_e2e {

namespace {

constexpr const char* Socket = "/run/seatd.sock";

// seatd's socket open to root alone for as long as it lives, then to its group again.
class TSeatdClosed {
  public:
    explicit TSeatdClosed(Guest& guest) : guest_(guest) {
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

void AddSeatdClosedChecks(kit::CheckTable& table, ConsoleBackend& backend,
                          const ConsoleContext& context) {
    auto& guest = backend.Machine();
    table.Run("seatd's socket closed to its user: one line saying so, status 1", [&] {
        const TSeatdClosed closed(guest);
        GuestProgram run(backend, context.Program);
        ExpectStartUpError(run, std::string("this user may not open ") + Socket);
    });
}

} // namespace console_e2e
