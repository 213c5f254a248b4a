#pragma once

#include "LineSocket.h"

#include <chrono>
#include <string>
#include <vector>

namespace console_e2e {

// QEMU's machine protocol on a connected socket: the greeting and capabilities negotiation
// on construction, then one command at a time. Events that arrive in between are kept.
class Qmp {
  public:
    explicit Qmp(LineSocket socket);

    // Runs command with arguments (a JSON object, or empty for none) and returns the reply
    // line; throws with QEMU's error when it refuses.
    std::string Execute(const std::string& command, const std::string& arguments = {});
    [[nodiscard]] const std::vector<std::string>& Events() const { return events_; }

  private:
    std::string Reply(const std::string& what);

    LineSocket socket_;
    std::vector<std::string> events_;
};

// Arguments of input-send-event, for the one keyboard and the one mouse the guest has.
[[nodiscard]] std::string KeyEvent(const std::string& qcode, bool down);
[[nodiscard]] std::string ButtonEvent(const std::string& button, bool down);
[[nodiscard]] std::string MotionEvent(const std::string& axis, int delta);
// {"events": [events...]}
[[nodiscard]] std::string InputEvents(const std::vector<std::string>& events);

} // namespace console_e2e
