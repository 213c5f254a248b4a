// What the program says when it cannot start: one line with the reason, whatever was thrown.
#include "RunVeskora.h"

#include "forms/memory/MemoryWindowSystem.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

using namespace forms;

namespace {

// The program on an application of its own, whose window system fails to open the first
// `failures` times with fail, and then opens in memory (where the error box shows).
class TFailingStart {
  public:
    TFailingStart(std::function<void()> fail, int failures)
        : fail_(std::move(fail)), failures_(failures), previous_(Application) {
        Application = &app_;
    }
    TFailingStart(const TFailingStart&) = delete;
    TFailingStart& operator=(const TFailingStart&) = delete;
    ~TFailingStart() { Application = previous_; }

    // The exit status, and what went to standard error.
    std::pair<int, std::string> Run() {
        testing::internal::CaptureStderr();
        const int status = RunVeskora([this]() -> std::unique_ptr<TWindowSystem> {
            if (opened_++ < failures_) {
                fail_();
            }
            auto system = std::make_unique<memory::TMemoryWindowSystem>();
            system_ = system.get();
            return system;
        });
        return {status, testing::internal::GetCapturedStderr()};
    }
    [[nodiscard]] const memory::TMemoryWindowSystem* System() const { return system_; }

  private:
    std::function<void()> fail_;
    int failures_;
    int opened_ = 0;
    TApplication app_;
    TApplication* previous_;
    const memory::TMemoryWindowSystem* system_ = nullptr;
};

struct TFailure {
    const char* Name;
    std::function<void()> Throw;
    std::string Reason; // as the line and the box carry it
};

const TFailure Failures[] = {
    {"the library's own", [] { throw Exception("no display"); }, "no display."},
    {"out of memory", [] { throw std::bad_alloc(); }, "Unexpected error: std::bad_alloc."},
    {"a file system error",
     [] {
         throw std::filesystem::filesystem_error(
             "cannot read", "/nowhere", std::make_error_code(std::errc::no_such_file_or_directory));
     },
     "Unexpected error: filesystem error: cannot read: No such file or directory [/nowhere]."},
    {"out of range", [] { throw std::out_of_range("map::at"); }, "Unexpected error: map::at."},
    {"not an exception at all", [] { throw 42; }, "Unexpected error."},
};

} // namespace

TEST(RunVeskora, AStartUpFailureIsOneLineWithItsReasonAndTheSameInTheBox) {
    for (const TFailure& failure : Failures) {
        SCOPED_TRACE(failure.Name);
        TFailingStart start(failure.Throw, 1);
        const auto [status, line] = start.Run();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(line, "Veskora: " + failure.Reason + "\n");
        ASSERT_NE(start.System(), nullptr);
        ASSERT_EQ(start.System()->Boxes().size(), 1U);
        EXPECT_EQ(start.System()->Boxes()[0].Caption, "Veskora");
        EXPECT_EQ(start.System()->Boxes()[0].Text, failure.Reason);
    }
}

TEST(RunVeskora, AFailureThatAlsoKeepsTheBoxAwayIsStillOneLine) {
    for (const TFailure& failure : Failures) {
        SCOPED_TRACE(failure.Name);
        TFailingStart start(failure.Throw, 2);
        const auto [status, line] = start.Run();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(line, "Veskora: " + failure.Reason + "\n");
    }
}
