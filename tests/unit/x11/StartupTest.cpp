#include "forms/posix/TakeEnvironment.h"
#include "forms/x11/Focus.h"
#include "forms/x11/StartupMessage.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using forms::x11::ActivationTime;
using forms::x11::LaunchTimeOf;
using forms::x11::MessageChunks;
using forms::x11::RemoveMessage;

namespace {

// The receiving side of an X message: the pieces joined up to the first NUL, as a launcher
// or window manager reads them.
std::string Joined(const std::vector<forms::x11::TMessageChunk>& chunks) {
    std::string text;
    for (const auto& chunk : chunks) {
        text.append(chunk.data(), chunk.size());
    }
    return text.substr(0, text.find('\0'));
}

// The value of ID in a "remove:" message, unquoted as the protocol's parser does it.
std::string ParsedId(const std::string& message) {
    const std::string key = "ID=";
    std::string value;
    bool quoted = false;
    bool escaped = false;
    for (std::size_t i = message.find(key) + key.size(); i < message.size(); ++i) {
        const char c = message[i];
        if (escaped) {
            value.push_back(c);
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            break;
        } else {
            value.push_back(c);
        }
    }
    return value;
}

TEST(StartupMessage, LaunchTimeIsTheNumberThatEndsTheId) {
    const struct {
        const char* Id = "";
        std::optional<std::uint32_t> Time;
    } cases[] = {
        {"xterm-1234-host-0_TIME4567", 4567},
        {"host;1;2;0_TIME4294967295", 4294967295U}, // the largest X time
        {"a_TIME1_TIME42", 42},                     // the last marker counts
        {"gnome-shell/app/12-0-host_TIME00017", 17},
        {"", std::nullopt},
        {"no-time-here", std::nullopt},
        {"app_TIME", std::nullopt},
        {"app_TIME0", std::nullopt}, // CurrentTime: no time
        {"app_TIME4294967296", std::nullopt},
        {"app_TIME99999999999999999999999", std::nullopt},
        {"app_TIME12ab", std::nullopt},
        {"app_TIME-5", std::nullopt},
        {"app_TIME+5", std::nullopt},
        {"app_TIME 5", std::nullopt},
        {"app_time5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LaunchTimeOf(c.Id), c.Time) << c.Id;
    }
}

TEST(StartupMessage, RemoveQuotesTheIdSoThatItParsesBackWhole) {
    EXPECT_EQ(RemoveMessage("app-1_TIME5"), "remove: ID=\"app-1_TIME5\"");
    EXPECT_EQ(RemoveMessage(R"(a "b"\c)"), R"(remove: ID="a \"b\"\\c")");
    for (const std::string id : {"plain_TIME1", "with space", "quote\"in", "back\\slash", "ends\\",
                                 "\"", "tab\there", ""}) {
        EXPECT_EQ(ParsedId(RemoveMessage(id)), id) << id;
    }
}

TEST(StartupMessage, ChunksCarryTheTextAndOneNulInTwentyBytePieces) {
    const struct {
        std::size_t Length = 0;
        std::size_t Chunks = 0;
    } cases[] = {{0, 1}, {1, 1}, {19, 1}, {20, 2}, {39, 2}, {40, 3}, {100, 6}};
    for (const auto& c : cases) {
        std::string text(c.Length, 'x');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<char>('a' + i % 26);
        }
        const auto chunks = MessageChunks(text);
        ASSERT_EQ(chunks.size(), c.Chunks) << c.Length;
        EXPECT_EQ(Joined(chunks), text) << c.Length;
        // Only NULs after the text, and at least the one that ends it.
        const std::string all = [&] {
            std::string bytes;
            for (const auto& chunk : chunks) {
                bytes.append(chunk.data(), chunk.size());
            }
            return bytes;
        }();
        EXPECT_EQ(all.substr(text.size()), std::string(all.size() - text.size(), '\0'));
    }
}

TEST(ActivationTime, TheLatestRealUserActionOrNone) {
    constexpr std::uint32_t Max = 0xFFFFFFFFU;
    const struct {
        std::optional<std::uint32_t> Launch;
        std::uint32_t LastInput = 0;
        std::optional<std::uint32_t> Time;
    } cases[] = {
        {std::nullopt, 0, std::nullopt}, // typed in a terminal: nothing of our own making
        {0, 0, std::nullopt},
        {5000, 0, 5000},            // the launcher's click
        {std::nullopt, 7000, 7000}, // a press on the window since
        {5000, 7000, 7000},
        {7000, 5000, 7000},
        {Max - 10, 20, 20}, // the server's clock wrapped between the launch and the press
        {20, Max - 10, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActivationTime(c.Launch, c.LastInput), c.Time)
            << c.Launch.value_or(0) << " " << c.LastInput;
    }
}

TEST(TakeEnvironment, GivesTheValueOnceAndLeavesNothingToInherit) {
    ASSERT_EQ(setenv("VESKORA_TEST_STARTUP_ID", "launcher-1_TIME99", 1), 0);
    EXPECT_EQ(forms::posix::TakeEnvironment("VESKORA_TEST_STARTUP_ID"), "launcher-1_TIME99");
    EXPECT_EQ(std::getenv("VESKORA_TEST_STARTUP_ID"), nullptr);
    EXPECT_EQ(forms::posix::TakeEnvironment("VESKORA_TEST_STARTUP_ID"), "");
}

} // namespace
