/*
 * Collects X traffic through the RECORD extension on two connections. control_ creates, disables
 * and frees the context, while data_ is tied up by the reply stream that Read drains on its own
 * thread. Read cuts packets into single requests or events and appends them to records_, which
 * mutex_ guards together with the two state flags. The constructor returns only once recording has
 * begun, so what a test does afterwards is caught.
 */
#include "RequestRecord.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <xcb/record.h>

namespace startup_e2e {

namespace {

constexpr std::uint8_t FromServer = 0;
constexpr std::uint8_t FromClient = 1;
constexpr std::uint8_t StartOfData = 4;
constexpr std::uint8_t EndOfData = 5;

// xcb hands out replies and errors from malloc, so they must go back through free.
struct FreeReply {
    void operator()(void* p) const { std::free(p); } // NOLINT(cppcoreguidelines-no-malloc)
};

// A request's length in bytes from its header; with BIG-REQUESTS a 0 there means the length
// follows. 0 when the packet is too short to tell.
std::size_t RequestLength(const std::uint8_t* request, std::size_t available) {
    // The header counts units of 4 bytes, so 6 means 24 bytes. The caller must have at least 4
    // bytes available.
    std::uint16_t units = 0;
    std::memcpy(&units, request + 2, sizeof units);
    if (units != 0) {
        return std::size_t{units} * 4;
    }
    std::uint32_t big = 0;
    if (available >= 8) {
        std::memcpy(&big, request + 4, sizeof big);
    }
    return std::size_t{big} * 4;
}

// A recorded packet holds one or more requests (each with its own length) or events.
void Split(std::uint32_t base, std::uint8_t category, const std::uint8_t* data, std::size_t size,
           std::vector<Recorded>& into) {
    // A 36-byte client packet may hold a 28-byte ChangeProperty followed by an 8-byte MapWindow,
    // giving two entries.
    std::size_t at = 0;
    while (at + 4 <= size) {
        const std::size_t length =
            category == FromClient ? RequestLength(data + at, size - at) : 32;
        // A zero length would never advance the loop, and an overlong one would read past the
        // packet. Either ends the split, keeping the entries already made.
        if (length == 0 || at + length > size) {
            return;
        }
        into.push_back({base, category == FromClient, {data + at, data + at + length}});
        at += length;
    }
}

} // namespace

// Gives 0 when the word does not fit, so callers can probe short packets. The copy avoids an
// unaligned read.
std::uint32_t Recorded::Word(std::size_t offset) const {
    std::uint32_t word = 0;
    if (offset + sizeof word <= Bytes.size()) {
        std::memcpy(&word, Bytes.data() + offset, sizeof word);
    }
    return word;
}

RequestRecord::RequestRecord(const std::string& display) : control_(display), data_(display) {
    auto* c = control_.Raw();
    const std::unique_ptr<xcb_record_query_version_reply_t, FreeReply> version(
        xcb_record_query_version_reply(c, xcb_record_query_version(c, 1, 13), nullptr));
    if (!version) {
        throw std::runtime_error("the X server has no RECORD extension");
    }
    idMask_ = xcb_get_setup(c)->resource_id_mask;
    context_ = xcb_generate_id(c);
    // The range is inclusive, opcodes 8 to 25, so requests in between such as ConfigureWindow (12)
    // are recorded too and readers must filter.
    xcb_record_range_t range{};
    range.core_requests.first = XCB_MAP_WINDOW;
    range.core_requests.last = XCB_SEND_EVENT;
    range.delivered_events.first = XCB_MAP_NOTIFY;
    range.delivered_events.last = XCB_MAP_NOTIFY;
    const xcb_record_client_spec_t clients = XCB_RECORD_CS_ALL_CLIENTS;
    // The check waits for the server's answer, so the context exists before the other connection
    // tries to enable it.
    const std::unique_ptr<xcb_generic_error_t, FreeReply> error(xcb_request_check(
        c, xcb_record_create_context_checked(c, context_, 0, 1, 1, &clients, &range)));
    if (error) {
        throw std::runtime_error("cannot create a RECORD context");
    }
    // Started after context_ and idMask_ are set, since the thread uses the context at once.
    reader_ = std::thread([this] { Read(); });
    std::unique_lock lock(mutex_);
    if (!started_.wait_for(lock, std::chrono::seconds(20),
                           [this] { return recording_ || ended_; }) ||
        !recording_) {
        // Read needs the mutex to finish, so joining with it held would deadlock. The join is
        // needed here because a throwing constructor skips the destructor, and destroying a
        // joinable thread terminates the program.
        lock.unlock();
        xcb_record_disable_context(c, context_);
        control_.Sync();
        reader_.join();
        throw std::runtime_error("RECORD did not start");
    }
}

RequestRecord::~RequestRecord() {
    auto* c = control_.Raw();
    // Disabling ends the reply stream and so unblocks Read. It must reach the server before the
    // join, and the thread must be gone before the context and members are.
    xcb_record_disable_context(c, context_);
    control_.Sync();
    reader_.join();
    xcb_record_free_context(c, context_);
    control_.Sync();
}

// Blocks in the RECORD reply stream until the context is disabled (EndOfData) or the
// connection breaks.
void RequestRecord::Read() {
    auto* c = data_.Raw();
    const auto cookie = xcb_record_enable_context(c, context_);
    for (;;) {
        // One enable request yields many replies, hence the same cookie each time. The wait
        // happens outside the lock, so OfClientOf is not held up by a quiet stream.
        const std::unique_ptr<xcb_record_enable_context_reply_t, FreeReply> reply(
            xcb_record_enable_context_reply(c, cookie, nullptr));
        const std::lock_guard lock(mutex_);
        if (!reply || reply->category == EndOfData) {
            ended_ = true;
            started_.notify_all();
            return;
        }
        if (reply->category == StartOfData) {
            recording_ = true;
            started_.notify_all();
        } else if (reply->category == FromServer || reply->category == FromClient) {
            Split(reply->xid_base, reply->category, xcb_record_enable_context_data(reply.get()),
                  static_cast<std::size_t>(xcb_record_enable_context_data_length(reply.get())),
                  records_);
        }
    }
}

std::vector<Recorded> RequestRecord::OfClientOf(xcb_window_t window) const {
    // Clearing the per-client bits leaves the owner's base: with mask 0x1FFFFF, window 0x0260000A
    // gives 0x02600000. The result is a copy, so callers need no lock.
    const std::uint32_t base = window & ~idMask_;
    std::vector<Recorded> of;
    const std::lock_guard lock(mutex_);
    for (const auto& record : records_) {
        if (record.ClientBase == base) {
            of.push_back(record);
        }
    }
    return of;
}

} // namespace startup_e2e
