/*
 * Checks that WaitForInput returns how many descriptors are ready, gives 0 for a timeout or an
 * interrupting signal, and throws EWindowSystemError with the awaited thing's name and the
 * system's reason when the wait itself fails. Both tests poll the read end of their own pipe,
 * whose write end stays open so that an empty pipe is simply not ready.
 */
#include "forms/posix/WaitForInput.h"

#include "NoDescriptors.h"
#include "forms/Exception.h"

#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

using forms::posix::WaitForInput;

namespace {

struct TPipe {
    TPipe() { EXPECT_EQ(pipe(Fds.data()), 0); }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    ~TPipe() {
        close(Fds[0]);
        close(Fds[1]);
    }
    std::array<int, 2> Fds{};
};

TEST(WaitForInput, TellsWhatIsReadyAndNothingAfterTheTimeout) {
    const TPipe pipe;
    std::array<pollfd, 1> fds{{{pipe.Fds[0], POLLIN, 0}}};
    EXPECT_EQ(WaitForInput(fds, 0, "the pipe"), 0);
    ASSERT_EQ(write(pipe.Fds[1], "x", 1), 1);
    EXPECT_EQ(WaitForInput(fds, -1, "the pipe"), 1);
    EXPECT_NE(fds[0].revents & POLLIN, 0);
}

TEST(WaitForInput, ASignalIsNothingReadyAndAFailedWaitEndsTheLoopWithItsReason) {
    const TPipe pipe;
    std::array<pollfd, 1> fds{{{pipe.Fds[0], POLLIN, 0}}};

    // A signal with a handler cuts a wait that would last for ever; the timer repeats in case
    // it fired before the wait began.
    struct sigaction handler {};
    // The handler does nothing but must be there: SIGALRM's default action would end the process,
    // and an ignored signal would not interrupt the wait.
    handler.sa_handler = [](int) {};
    struct sigaction previous {};
    sigaction(SIGALRM, &handler, &previous);
    itimerval every{{0, 10000}, {0, 10000}};
    setitimer(ITIMER_REAL, &every, nullptr);
    EXPECT_EQ(WaitForInput(fds, -1, "the pipe"), 0);
    // A zero timer is disarmed. This comes before the old action returns, or a late SIGALRM could
    // meet the default one.
    every = {};
    setitimer(ITIMER_REAL, &every, nullptr);
    sigaction(SIGALRM, &previous, nullptr);

    const auto thrown = ThrownWithoutDescriptors([&] { (void)WaitForInput(fds, -1, "the pipe"); });
    ASSERT_TRUE(thrown) << "the failed wait went unnoticed";
    try {
        std::rethrow_exception(thrown);
    } catch (const forms::EWindowSystemError& error) {
        EXPECT_STREQ(error.what(), "cannot wait for the pipe: Invalid argument");
    }
}

} // namespace
