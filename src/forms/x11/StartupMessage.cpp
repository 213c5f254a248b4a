/*
 * Handles the startup ID purely as text, without an X connection: it reads the launch time out of
 * the ID, builds the message that ends the sequence and cuts that message into pieces of fixed
 * size.
 */
#include "forms/x11/StartupMessage.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace forms::x11 {

std::optional<std::uint32_t> LaunchTimeOf(std::string_view id) {
    constexpr std::string_view Marker = "_TIME";
    const auto at = id.rfind(Marker);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = id.substr(at + Marker.size());
    // all_of is true for an empty range, so an ID that ends right after the marker needs its own
    // test.
    if (digits.empty() ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    // A number such as 4294967296 parses into 64 bits and fails the limit here; one too long even
    // for that fails in from_chars.
    if (error != std::errc{} || end != digits.data() + digits.size() ||
        time > std::numeric_limits<std::uint32_t>::max() || time == 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(time);
}

// Inside double quotes only a quote and a backslash need a backslash before them.
std::string RemoveMessage(std::string_view id) {
    std::string message = "remove: ID=\"";
    for (const char c : id) {
        if (c == '"' || c == '\\') {
            message.push_back('\\');
        }
        message.push_back(c);
    }
    message.push_back('"');
    return message;
}

std::vector<TMessageChunk> MessageChunks(std::string_view message) {
    std::vector<TMessageChunk> chunks;
    // A 20-character message makes size 21 and so two pieces; the second starts at the message's
    // end, where substr gives an empty part and the chunk stays all NULs.
    const std::size_t size = message.size() + 1; // with the NUL that ends it
    for (std::size_t offset = 0; offset < size; offset += TMessageChunk{}.size()) {
        TMessageChunk chunk{};
        const auto part = message.substr(std::min(offset, message.size()), chunk.size());
        std::ranges::copy(part, chunk.begin());
        chunks.push_back(chunk);
    }
    return chunks;
}

} // namespace forms::x11
