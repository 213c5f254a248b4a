/*
 * Speaks QEMU's machine protocol as lines of JSON, one command at a time. Replies are matched to
 * commands by order alone, so Execute reads the answer before it returns, and events that come in
 * between are set aside. JSON is put together and recognised as plain text, without a parser or
 * escaping. The event functions build the pieces that InputEvents wraps into the arguments of one
 * command.
 */
#include "Qmp.h"

#include <stdexcept>

namespace console_e2e {

namespace {

// Each answer is quick even under emulation; a screen dump of a large mode is the slowest.
constexpr auto ReplyBound = std::chrono::milliseconds(60000);

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// QEMU speaks first, and it accepts other commands only after qmp_capabilities, so both steps are
// done before the object can be used.
Qmp::Qmp(LineSocket socket) : socket_(std::move(socket)) {
    const std::string greeting = Reply("greeting");
    if (greeting.find("\"QMP\"") == std::string::npos) {
        throw std::runtime_error("not QEMU's machine protocol: " + greeting);
    }
    Execute("qmp_capabilities");
}

std::string Qmp::Reply(const std::string& what) {
    // One deadline covers the whole wait, so a stream of events cannot keep putting it off.
    const auto deadline = std::chrono::steady_clock::now() + ReplyBound;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto line = socket_.ReadLine(std::max(left, std::chrono::milliseconds(0)));
        if (!line) {
            throw std::runtime_error("QEMU gave no answer to " + what);
        }
        // Events carry a timestamp before anything else.
        if (StartsWith(*line, "{\"timestamp\"")) {
            events_.push_back(*line);
            continue;
        }
        return *line;
    }
}

// The arguments must already be a JSON object in text form; when empty, the member is left out. A
// reply that does not begin with "return" is thrown together with its text.
std::string Qmp::Execute(const std::string& command, const std::string& arguments) {
    std::string request = R"({"execute": ")" + command + "\"";
    if (!arguments.empty()) {
        request += ", \"arguments\": " + arguments;
    }
    socket_.WriteLine(request + "}");
    std::string reply = Reply(command);
    if (!StartsWith(reply, "{\"return\"")) {
        throw std::runtime_error("QEMU refused " + command + ": " + reply);
    }
    return reply;
}

// For "f2" pressed this gives {"type": "key", "data": {"down": true, "key": {"type": "qcode",
// "data": "f2"}}}.
std::string KeyEvent(const std::string& qcode, bool down) {
    return std::string(R"({"type": "key", "data": {"down": )") + (down ? "true" : "false") +
           R"(, "key": {"type": "qcode", "data": ")" + qcode + "\"}}}";
}

std::string ButtonEvent(const std::string& button, bool down) {
    return std::string(R"({"type": "btn", "data": {"down": )") + (down ? "true" : "false") +
           R"(, "button": ")" + button + "\"}}";
}

std::string MotionEvent(const std::string& axis, int delta) {
    return R"({"type": "rel", "data": {"axis": ")" + axis + R"(", "value": )" +
           std::to_string(delta) + "}}";
}

// Puts the events into one list, so that the x and y parts of a move travel in the same command.
std::string InputEvents(const std::vector<std::string>& events) {
    std::string list;
    for (const auto& event : events) {
        list += (list.empty() ? "" : ", ") + event;
    }
    return "{\"events\": [" + list + "]}";
}

} // namespace console_e2e
