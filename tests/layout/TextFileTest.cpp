#include "layout/TextFile.h"
#include "basic/ReplacingFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Makes every write beyond `bytes` fail, as a full disk would, while in scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

TEST(TextFile, ReplacesAFileWholeAndLeavesNoTemporaryBehind) {
    TempFolder folder;
    folder.write("a.tre", "old content that is longer\n");
    ASSERT_TRUE(WriteFileReplacing(folder.path("a.tre"), "new\n"));
    EXPECT_EQ(folder.read("a.tre"), "new\n");
    EXPECT_EQ(folder.names(), std::set<std::string>{"a.tre"});

    std::string content;
    ASSERT_TRUE(ReadTextFile(folder.path("a.tre"), content));
    EXPECT_EQ(content, "new\n");
    EXPECT_FALSE(ReadTextFile(folder.path("missing.tre"), content));
}

TEST(TextFile, AFailedWriteLeavesTheOldFileAndNoPartialOne) {
    TempFolder folder;
    folder.write("a.tre", "old\n");
    {
        FileSizeLimit limit(16);
        EXPECT_FALSE(WriteFileReplacing(folder.path("a.tre"), std::string(4096, 'x')));
        EXPECT_FALSE(WriteFileReplacing(folder.path("b.tre"), std::string(4096, 'x')));
    }
    EXPECT_EQ(folder.read("a.tre"), "old\n");
    EXPECT_EQ(folder.names(), std::set<std::string>{"a.tre"});
}

TEST(TextFile, FailsWhereNoFileCanBeMade) {
    TempFolder folder;
    EXPECT_FALSE(WriteFileReplacing(folder.path("no-such-folder/a.tre"), "x\n"));
    // A folder in the way of the name: the rename fails and the temporary goes again.
    std::filesystem::create_directory(folder.path("a.tre"));
    EXPECT_FALSE(WriteFileReplacing(folder.path("a.tre"), "x\n"));
    EXPECT_EQ(folder.names(), std::set<std::string>{"a.tre"});
}

// Windows editors save text with a byte-order mark: the readers see the text behind it.
TEST(TextFile, ReadsTheTextBehindAByteOrderMark) {
    TempFolder folder;
    folder.write("a.cov", "\xEF\xBB\xBF"
                          "2 0\n0 1\n0\n");
    std::string text;
    ASSERT_TRUE(ReadTextFile(folder.path("a.cov"), text));
    EXPECT_EQ(text, "2 0\n0 1\n0\n");
}
