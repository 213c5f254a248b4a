/*
 * Reduces a raw record of X requests and events to the startup facts about one window: when it was
 * mapped, which properties were written first, and what was sent to the root. Observe walks the
 * record once, in order, and stores indexes into it, so that callers can compare what came before
 * what. Startup messages arrive in pieces and are joined per sender; irregular pieces are noted in
 * Chunking instead of stopping the walk.
 */
#include "Observed.h"

#include <climits>
#include <map>
#include <sstream>

namespace startup_e2e {

namespace {

// Request layouts (X11 core protocol): ChangeProperty window @4, property @8, format @16,
// length @20, data @24; MapWindow window @4; SendEvent destination @4, the event @12. A
// ClientMessage event: format @1, window @4, type @8, data @12. MapNotify: window @8.
constexpr std::size_t EventInRequest = 12;

void NoteProperty(const Recorded& r, std::size_t at, xcb_window_t window, const StartupAtoms& atoms,
                  Observed& seen) {
    // A request shorter than its 24-byte header is dropped here, which makes the fixed offsets
    // below readable.
    if (r.Word(4) != window || r.Bytes.size() < 24) {
        return;
    }
    const std::uint32_t property = r.Word(8);
    // The length field counts units, not bytes: 5 units of format 8 are 5 bytes, 1 unit of format
    // 32 is 4.
    const std::size_t length =
        std::size_t{r.Word(20)} * (r.Bytes[16] / CHAR_BIT); // format: bits a unit
    // X pads requests to 4 bytes, so 5 bytes of text come in a 32-byte request; the test needs 29
    // and the copy leaves the padding out.
    if (property == atoms.StartupId && !seen.StartupId && r.Bytes.size() >= 24 + length) {
        seen.StartupId =
            Observed::Value{at,
                            std::string(r.Bytes.begin() + 24,
                                        r.Bytes.begin() + 24 + static_cast<std::ptrdiff_t>(length)),
                            0};
    } else if (property == atoms.UserTime && !seen.UserTime && r.Bytes[16] == 32) {
        seen.UserTime = Observed::Value{at, {}, r.Word(24)};
    }
}

} // namespace

Observed Observe(const std::vector<Recorded>& records, xcb_window_t window, xcb_window_t root,
                 const StartupAtoms& atoms) {
    Observed seen;
    std::map<std::uint32_t, Observed::Value> partial; // X messages by their sender window
    for (std::size_t at = 0; at < records.size(); ++at) {
        const Recorded& r = records[at];
        // Of the delivered events only the window's first MapNotify matters; the request layouts
        // below do not fit an event.
        if (!r.FromClient) {
            if (r.Code() == XCB_MAP_NOTIFY && r.Word(8) == window && !seen.Mapped) {
                seen.Mapped = at;
            }
            continue;
        }
        if (r.Code() == XCB_CHANGE_PROPERTY) {
            NoteProperty(r, at, window, atoms, seen);
        } else if (r.Code() == XCB_MAP_WINDOW && r.Word(4) == window && !seen.MapRequest) {
            // A SendEvent request is 12 bytes and a 32-byte event, 44 in all. The mask drops the
            // top bit of the event code, which marks an event as sent by a client.
            seen.MapRequest = at;
        } else if (r.Code() == XCB_SEND_EVENT && r.Bytes.size() >= EventInRequest + 32 &&
                   (r.Bytes[EventInRequest] & 0x7FU) == XCB_CLIENT_MESSAGE && r.Word(4) == root) {
            const std::uint8_t format = r.Bytes[EventInRequest + 1];
            const std::uint32_t sender = r.Word(EventInRequest + 4);
            const std::uint32_t type = r.Word(EventInRequest + 8);
            const auto* data = r.Bytes.data() + EventInRequest + 12;
            if (type == atoms.ActiveWindow && sender == window && !seen.Activation) {
                // The second data word of _NET_ACTIVE_WINDOW is its timestamp: event offset 12 +
                // 4, so 28 in the request.
                seen.Activation = Observed::Value{at, {}, r.Word(EventInRequest + 16)};
            }
            if (type != atoms.InfoBegin && type != atoms.Info) {
                continue;
            }
            if (format != 8) {
                seen.Chunking += "a piece of format " + std::to_string(format) + "; ";
                continue;
            }
            if (type == atoms.InfoBegin) {
                // At stays the index of the first piece, even though the message joins Messages
                // only once its last piece is read.
                partial[sender] = Observed::Value{at, {}, 0};
            } else if (!partial.contains(sender)) {
                seen.Chunking += "a _NET_STARTUP_INFO with no _NET_STARTUP_INFO_BEGIN; ";
                continue;
            }
            auto& message = partial[sender];
            // Each piece carries 20 bytes, and the first NUL ends the message. A text of 45
            // characters takes three pieces: 20, 20, then 5 and the NUL. One of exactly 20 needs a
            // second piece for its NUL.
            for (std::size_t i = 0; i < 20; ++i) {
                if (data[i] == 0) {
                    seen.Messages.push_back(message);
                    // This leaves message dangling, so the loop must be left at once.
                    partial.erase(sender);
                    break;
                }
                message.Text.push_back(static_cast<char>(data[i]));
            }
        }
    }
    // Whatever is still here was begun but not ended within the record.
    if (!partial.empty()) {
        seen.Chunking += "a message with no NUL at its end; ";
    }
    return seen;
}

std::string Observed::Describe() const {
    std::ostringstream text;
    const auto at = [&text](const std::optional<std::size_t>& index) {
        if (index) {
            text << " @" << *index;
        } else {
            text << " never";
        }
    };
    text << "_NET_STARTUP_ID";
    if (StartupId) {
        text << " \"" << StartupId->Text << "\"";
    }
    // The lambda takes an optional index, so a Value is narrowed to its At; an absent one prints
    // "never".
    at(StartupId ? std::optional{StartupId->At} : std::nullopt);
    text << ", _NET_WM_USER_TIME";
    if (UserTime) {
        text << " " << UserTime->Word;
    }
    at(UserTime ? std::optional{UserTime->At} : std::nullopt);
    text << ", MapWindow";
    at(MapRequest);
    text << ", MapNotify";
    at(Mapped);
    for (const auto& message : Messages) {
        text << ", X message \"" << message.Text << "\"";
        at(message.At);
    }
    text << ", _NET_ACTIVE_WINDOW";
    if (Activation) {
        text << " time " << Activation->Word;
    }
    at(Activation ? std::optional{Activation->At} : std::nullopt);
    return text.str();
}

} // namespace startup_e2e
