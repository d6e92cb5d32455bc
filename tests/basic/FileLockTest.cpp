#include "basic/FileLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

// Two locks on one file exclude each other even within one process (as two programs do), and
// a lock lets go when it goes.
TEST(FileLock, IsHeldByOneLockAtATime) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("nurk-lock-test-" + std::to_string(::getpid())))
            .string();
    std::ofstream(path) << "data";
    {
        FileLock first(path);
        ASSERT_EQ(first.tryLock(), FileLock::Outcome::Held);
        FileLock second(path);
        EXPECT_EQ(second.tryLock(), FileLock::Outcome::Busy);
        {
            FileLock third(path);
            EXPECT_EQ(third.tryLock(), FileLock::Outcome::Busy);
        }
        EXPECT_EQ(first.tryLock(), FileLock::Outcome::Held) << "taking it again keeps it";
    }
    FileLock again(path);
    EXPECT_EQ(again.tryLock(), FileLock::Outcome::Held);
    std::filesystem::remove(path);
    EXPECT_EQ(FileLock(path + ".missing").tryLock(), FileLock::Outcome::Unavailable);
}
