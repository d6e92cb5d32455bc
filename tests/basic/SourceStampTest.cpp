/*
 * Tests SourceStamp, which records a source file's size, its modification time in nanoseconds and
 * a sample taken from its first and last blocks. It also tests the record line that a stamp writes
 * at the end of a side file, TakeSourceRecord and ReadSourceRecord, which find that line again,
 * and MadeFromCurrent, which judges whether a side file was made from the current flat file.
 */
#include "basic/SourceStamp.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Sets the file's modification time, to the nanosecond.
void SetModified(const std::string& path, std::int64_t ns) {
    // The first timespec is the access time, and UTIME_OMIT leaves it as it is. The second splits
    // the nanoseconds, so 1700000000123456789 gives 1700000000 seconds and 123456789 nanoseconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {ns / 1000000000, ns % 1000000000}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The stamp tells apart every change that an edit or another disc's file brings, even with
// the size and time the same, as long as the first or last 4 KiB differ.
TEST(SourceStamp, ChangesWithSizeTimeAndTheFirstAndLastBlocks) {
    TempFolder folder;
    const std::string path = folder.path("cars.okc");
    const std::string middle(20000, 'm');
    // The last nine digits are not zero, so the equality check below fails if any sub-second
    // precision is lost.
    const std::int64_t when = 1700000000123456789;
    // Each call rewrites the file and resets it to the same instant, so stamps differ only by
    // content and size.
    auto stampOf = [&](const std::string& content) {
        folder.write("cars.okc", content);
        SetModified(path, when);
        return SourceStamp::of(path);
    };
    const std::optional<SourceStamp> original = stampOf("head" + middle + "tail");
    ASSERT_TRUE(original);
    // The size is 4 + 20000 + 4 bytes.
    EXPECT_EQ(original->size, 20008);
    EXPECT_EQ(original->modifiedNs, when);
    EXPECT_EQ(stampOf("head" + middle + "tail"), original) << "the same file";
    EXPECT_NE(stampOf("Head" + middle + "tail"), original) << "first block";
    EXPECT_NE(stampOf("head" + middle + "taiL"), original) << "last block";
    EXPECT_NE(stampOf("head" + middle + "tails"), original) << "size";
    // This puts the original content back, so that the one nanosecond is the only difference.
    stampOf("head" + middle + "tail");
    SetModified(path, when + 1);
    EXPECT_NE(SourceStamp::of(path), original) << "a nanosecond later";

    // A missing path, a folder and a FIFO give no stamp. Opening a FIFO with no writer would
    // block, so of must turn it down before opening it.
    EXPECT_FALSE(SourceStamp::of(folder.path("missing.okc")));
    EXPECT_FALSE(SourceStamp::of(folder.path(""))) << "a folder";
    ASSERT_EQ(mkfifo(folder.path("pipe.okc").c_str(), 0600), 0);
    EXPECT_FALSE(SourceStamp::of(folder.path("pipe.okc"))) << "a pipe, not opened";
    folder.write("empty.okc", "");
    EXPECT_TRUE(SourceStamp::of(folder.path("empty.okc")));
}

// recordLine prints the seconds and the nine-digit fraction apart, so 1765843200000000042 becomes
// 1765843200.000000042. The sample is printed as 16 zero-padded hex digits.
TEST(SourceStamp, TheRecordLineReadsBackAndLeavesTheTextBeforeIt) {
    SourceStamp stamp;
    stamp.size = 30518;
    stamp.modifiedNs = 1765843200000000042;
    stamp.sample = 0x0123456789abcdefull;
    EXPECT_EQ(stamp.recordLine(),
              "made from: size 30518, modified 1765843200.000000042, sample 0123456789abcdef\n");
    for (const std::string& before :
         {std::string("0.1 0.2\n3"), std::string("4 1\n0 0.5 \n"), std::string()}) {
        // A newline is added only when the text before does not already end in one, so the record
        // always starts its own line.
        std::string text =
            before + (before.empty() || before.back() == '\n' ? "" : "\n") + stamp.recordLine();
        // kept keeps any newline that ended the text before. TakeSourceRecord must strip only the
        // record line.
        const std::string kept = text.substr(0, text.size() - stamp.recordLine().size());
        EXPECT_EQ(TakeSourceRecord(text), stamp) << before;
        EXPECT_EQ(text, kept);
    }
    // Texts without a record, or with a damaged one, stay as they are.
    for (const std::string& none :
         {std::string("0.1 0.2\n3"), std::string("made from: size 1, modified 2.3\n"),
          std::string("made from: size 1, modified 2.000000003, sample 1 extra\n"),
          std::string("0 1\nmade from: size x, modified 2.3, sample 1\n")}) {
        // The damaged cases are a missing sample, a word after the sample and a size that is not a
        // number. Each gives no record and leaves the text untouched.
        std::string text = none;
        EXPECT_FALSE(TakeSourceRecord(text)) << none;
        EXPECT_EQ(text, none);
    }
    TempFolder folder;
    // The record follows 5000 bytes of other content.
    folder.write("a.pos", std::string(5000, '1') + "\n" + stamp.recordLine());
    EXPECT_EQ(ReadSourceRecord(folder.path("a.pos")), stamp);
    folder.write("b.pos", "0.1 0.2\n3");
    EXPECT_FALSE(ReadSourceRecord(folder.path("b.pos")));
}

// A file without a record is judged by times: made before the flat file's last change, it
// is stale.
TEST(SourceStamp, FilesWithoutARecordAreJudgedByTheirTimes) {
    SourceStamp flat;
    flat.modifiedNs = 2000;
    SourceStamp other = flat;
    other.size = 5;
    // When there is a record, equal stamps count as current whatever the time, even 10 against the
    // flat file's 2000.
    EXPECT_TRUE(MadeFromCurrent(flat, 10, flat));
    EXPECT_FALSE(MadeFromCurrent(other, 5000, flat)) << "the record counts, not the time";
    // Without a record, a side file made at exactly the flat file's time counts as current, and
    // one made a nanosecond earlier is stale.
    EXPECT_TRUE(MadeFromCurrent(std::nullopt, 2000, flat));
    EXPECT_FALSE(MadeFromCurrent(std::nullopt, 1999, flat));
    EXPECT_TRUE(MadeFromCurrent(other, 0, std::nullopt)) << "no flat file to tell";
}

} // namespace
