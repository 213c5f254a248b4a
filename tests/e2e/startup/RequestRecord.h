#pragma once

#include "xharness/Connection.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace startup_e2e {

// One thing the X server did, as X RECORD saw it: a request a client made, or an event the
// server delivered to it. The record keeps them in the order the server did them, which is
// what "set before it was mapped" and "sent after it was mapped" are about.
struct Recorded {
    std::uint32_t ClientBase = 0; // the client's resource ID base
    bool FromClient = false;
    std::vector<std::uint8_t> Bytes; // the whole request, or the 32-byte event

    [[nodiscard]] std::uint8_t Code() const { return Bytes.empty() ? 0 : Bytes[0] & 0x7FU; }
    // The 32-bit word at a byte offset, in this machine's order (client and server share it).
    [[nodiscard]] std::uint32_t Word(std::size_t offset) const;
};

// Records every client's core requests from MapWindow to SendEvent (ChangeProperty among
// them) and the MapNotify events delivered, from construction until destruction, on a
// connection and a thread of its own.
class RequestRecord {
  public:
    explicit RequestRecord(const std::string& display);
    RequestRecord(const RequestRecord&) = delete;
    RequestRecord& operator=(const RequestRecord&) = delete;
    ~RequestRecord();

    // What was recorded so far, for the client whose resources window belongs to.
    [[nodiscard]] std::vector<Recorded> OfClientOf(xcb_window_t window) const;

  private:
    void Read();

    xharness::Connection control_;
    xharness::Connection data_;
    std::uint32_t context_ = 0;
    std::uint32_t idMask_ = 0;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable started_;
    bool recording_ = false;
    bool ended_ = false;
    std::vector<Recorded> records_;
};

} // namespace startup_e2e
