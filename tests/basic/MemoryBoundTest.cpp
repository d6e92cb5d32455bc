#include "basic/MemoryBound.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(MemoryBound, SizesReadInTheUnitsOfMessages) {
    EXPECT_EQ(FormatBytes(12), "12 bytes");
    EXPECT_EQ(FormatBytes(3000), "3 KB");
    EXPECT_EQ(FormatBytes(2900000000), "3 GB");
    EXPECT_EQ(FormatBytes(80000000000), "80 GB");
}

// The machine's memory bounds what may be used, and so does a limit on the address space:
// what it leaves beyond what the process holds.
TEST(MemoryBound, AnAddressSpaceLimitBoundsTheUsableMemory) {
    const std::uint64_t machine = UsableMemoryBytes();
    EXPECT_GT(machine, std::uint64_t(0));
    EXPECT_EQ(MemoryBoundBytes(), machine / 8);
    EXPECT_TRUE(FitsMemoryBound(machine / 8));
    EXPECT_FALSE(FitsMemoryBound(machine / 8 + 1));
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = std::uint64_t(1) << 30;
        setrlimit(RLIMIT_AS, &limit);
        _exit(UsableMemoryBytes() < (std::uint64_t(1) << 30) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
}

} // namespace
