/*
 * Checks the parser on fixed stat and status texts, then the live reader on this very process and
 * on a pid that cannot exist.
 */
#include "ProcessSample.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// A command name with a space and a parenthesis of its own: the fields count from the last ')'.
const std::string Stat = "4242 (a (b) c) S 1 4242 4242 0 -1 4194560 95 0 0 0 7 5 0 0 20 0 1 0 "
                         "123 4096 200 18446744073709551615\n";
const std::string Status = "Name:\ta (b) c\nVmHWM:\t  2048 kB\nVmRSS:\t  1536 kB\n"
                           "voluntary_ctxt_switches:\t10\nnonvoluntary_ctxt_switches:\t3\n";

TEST(ProcessSample, ReadsTicksSwitchesAndMemory) {
    const auto sample = bench::ParseProcessSample(Stat, Status);
    // utime 7 plus stime 5.
    EXPECT_EQ(sample.CpuTicks, 12);
    // 10 voluntary plus 3 involuntary.
    EXPECT_EQ(sample.Switches, 13);
    EXPECT_EQ(sample.PeakRssKb, 2048);
    EXPECT_EQ(sample.RssKb, 1536);
}

TEST(ProcessSample, MissingFieldsAndGoneProcessesThrow) {
    // This status has no switch counts, and its VmHWM alone is not enough.
    EXPECT_THROW((void)bench::ParseProcessSample(Stat, "Name:\tx\nVmHWM:\t1 kB\n"),
                 std::runtime_error);
    // Ends at field 5, well before utime at 14.
    EXPECT_THROW((void)bench::ParseProcessSample("4242 (x) S 1 2", Status), std::runtime_error);
    // Without a ')' there is nothing to count the fields from.
    EXPECT_THROW((void)bench::ParseProcessSample("no name", Status), std::runtime_error);
    EXPECT_GT(bench::SampleProcess(getpid()).PeakRssKb, 0);
    EXPECT_THROW((void)bench::SampleProcess(-1), std::runtime_error);
}

} // namespace
