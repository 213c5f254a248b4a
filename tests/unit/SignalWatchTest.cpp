#include "forms/posix/SignalWatch.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using forms::posix::BlockCloseSignals;
using forms::posix::TSignalWatch;

namespace {

[[nodiscard]] bool Blocked(int signal) {
    sigset_t mask;
    // With a null set the first argument is ignored, so this only reads the calling thread's mask.
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

TEST(SignalWatch, CloseSignalsBecomeInputInsteadOfEndingTheProcess) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const TSignalWatch watch;
        EXPECT_FALSE(watch.Take());
        kill(getpid(), signal);
        pollfd fd{watch.Fd(), POLLIN, 0};
        EXPECT_EQ(poll(&fd, 1, 1000), 1) << "signal " << signal << " wakes a wait";
        EXPECT_TRUE(watch.Take());
        EXPECT_FALSE(watch.Take()) << "signal " << signal << " is taken once";
    }
}

TEST(SignalWatch, ABurstIsTakenAtOnce) {
    const TSignalWatch watch;
    kill(getpid(), SIGTERM);
    // Three different signals are pending here, yet one Take must clear them all.
    kill(getpid(), SIGINT);
    kill(getpid(), SIGHUP);
    EXPECT_TRUE(watch.Take());
    EXPECT_FALSE(watch.Take());
}

TEST(SignalWatch, TheMaskIsRestoredAfterwards) {
    // If SIGTERM were blocked beforehand, the last check could not show that the mask was
    // restored.
    ASSERT_FALSE(Blocked(SIGTERM));
    {
        const TSignalWatch watch;
        EXPECT_TRUE(Blocked(SIGTERM) && Blocked(SIGHUP) && Blocked(SIGINT));
        kill(getpid(), SIGTERM); // never read: must not end the process when the watch goes
    }
    EXPECT_FALSE(Blocked(SIGTERM) || Blocked(SIGHUP) || Blocked(SIGINT));
}

// As when one window system fails and the next is tried: a signal that came while the first
// was watching is the second's to take, and none ends the process in between.
TEST(SignalWatch, KeptBlockedASignalLeftByOneWatchIsTheNextOnes) {
    EXPECT_EXIT(
        {
            BlockCloseSignals();
            {
                const TSignalWatch failed;
                kill(getpid(), SIGTERM);
            }
            const TSignalWatch next;
            std::exit(next.Take() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
