/*
 * Checks that TStderrCapture collects what is written to the standard error descriptor while it
 * lives, and that the descriptor is put back afterwards.
 */
#include "forms/x11/StderrCapture.h"

#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using forms::x11::TStderrCapture;

namespace {

void WriteError(std::string_view text) {
    ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// The inode tells which file the descriptor refers to, so a redirection shows as a change.
[[nodiscard]] ino_t StderrInode() {
    struct stat info {};
    fstat(STDERR_FILENO, &info);
    return info.st_ino;
}

TEST(StderrCapture, WhatIsWrittenComesBackOnOneLine) {
    TStderrCapture capture;
    WriteError("Authorization required, but no authorization protocol specified\n");
    WriteError("\n  and more\t\n");
    // Line ends, blanks and tabs between words shrink to one space, and those at the end go.
    EXPECT_EQ(capture.Finish(),
              "Authorization required, but no authorization protocol specified and more");
}

TEST(StderrCapture, NothingWrittenIsEmpty) {
    TStderrCapture capture;
    EXPECT_EQ(capture.Finish(), "");
}

TEST(StderrCapture, StandardErrorIsPutBack) {
    const ino_t before = StderrInode();
    {
        // Finish is not called, so the destructor alone must restore the descriptor.
        TStderrCapture capture;
        EXPECT_NE(StderrInode(), before);
    }
    EXPECT_EQ(StderrInode(), before);
}

} // namespace
