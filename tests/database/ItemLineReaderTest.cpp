/*
 * Checks that ItemLineReader, started just after a file's header, yields each item's name and
 * values with the file line it came from. It skips blank lines, and when it stops it gives an
 * error text naming the line or the item count.
 */
#include "database/ItemLineReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The item lines begin at line 5 of this file; the reasons count the file's lines.
const std::string kHead = "2 3 pics\na\nb\n0 1 3\n";

TEST(ItemLineReader, ReadsNamesAndValuesAndTellsTheFileLine) {
    std::istringstream in(kHead + "p 1,2\n\n  \nq 3\t4 extra\n");
    // Moves the stream past the header, the way a caller would leave it after reading the header
    // itself.
    in.seekg(static_cast<std::streamoff>(kHead.size()));
    ItemLineReader reader(in, 2, true);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.name(), "p");
    // The comma in "1,2" separates values just as whitespace does.
    EXPECT_EQ(reader.value(1), "2");
    EXPECT_EQ(reader.line(), 5);
    ASSERT_TRUE(reader.next()); // blank lines skipped, and counted
    EXPECT_EQ(reader.value(0), "3");
    EXPECT_EQ(reader.line(), 8);
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(reader.error(), "the file ends after 2 item lines");
}

TEST(ItemLineReader, AShortLineIsRejectedWithItsLine) {
    std::istringstream in(kHead + "p 1 2\nq 3\n");
    in.seekg(static_cast<std::streamoff>(kHead.size()));
    ItemLineReader reader(in, 2, true);
    ASSERT_TRUE(reader.next());
    EXPECT_FALSE(reader.next());
    // "q 3" holds the name and one value, two fields where three are needed.
    EXPECT_EQ(reader.error(), "line 6: the item line holds 2 values instead of 3");
}

} // namespace
