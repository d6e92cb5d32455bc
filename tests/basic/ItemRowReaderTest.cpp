/*
 * Tests ItemRowReader, which reads item lines one at a time through next() and exposes each row's
 * optional name and per-dimension values, plus the line and reason of the first refusal. ReadRows
 * builds a stream of a fixed four-line head followed by the rows, seeks past the head, and runs a
 * reader over a three-dimension DimensionSet. Each test then compares the collected rows and error
 * text with what the line-splitting rules predict.
 */
#include "basic/ItemRowReader.h"

#include "basic/DimensionSet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Three dimensions: a number, a category and a number; the rows begin on line 5.
const std::string kHead = "3 9 pics\na N: k c\n0 1 3\nx (0)\n";
const std::string kDescriptions = "a N: k c\n0 1 3\nx (0)\n0 1 3\n";

// Reads the dimension descriptions on construction and releases them through deleteDimensions on
// destruction, so each ReadRows call gets its own set and leaves none behind.
struct Dimensions {
    Dimensions() {
        std::istringstream in(kDescriptions);
        read = set.read(in, 3);
    }
    ~Dimensions() { set.deleteDimensions(); }
    DimensionSet set;
    bool read;
};

// The name and values of every row read, and the reason of the first refusal (with its line).
struct Rows {
    std::vector<std::vector<std::string>> rows;
    std::string error;
};

Rows ReadRows(const std::string& rows, bool hasNames, int itemCount, size_t chunk = 1 << 20) {
    Dimensions dimensions;
    EXPECT_TRUE(dimensions.read);
    std::istringstream in(kHead + rows);
    in.seekg(static_cast<std::streamoff>(kHead.size()));
    // The chunk size is passed through so that tests can split lines across reads; the default of
    // 1 << 20 bytes holds every test line whole.
    ItemRowReader reader(in, dimensions.set, hasNames, itemCount, chunk);
    Rows read;
    while (reader.next()) {
        std::vector<std::string> row;
        if (hasNames)
            row.emplace_back(reader.name());
        for (int i = 0; i < 3; ++i)
            row.emplace_back(reader.value(i));
        read.rows.push_back(row);
    }
    // An empty error when next() returns false means reading stopped at the item count.
    if (!reader.error().empty())
        read.error = "line " + std::to_string(reader.line()) + ": " + reader.error();
    // This holds both when every row is read and when a refusal stops reading, because a refused
    // row is not counted.
    EXPECT_EQ(reader.itemsRead(), static_cast<int>(read.rows.size()));
    return read;
}

using Row = std::vector<std::string>;

} // namespace

// A line with a blank separates at blanks and keeps commas in its values; one without
// separates at commas. Whatever does not give exactly one value per dimension is refused.
TEST(ItemRowReader, SplitsEachLineOneWayAndRefusesRowsThatDoNotFit) {
    // The hint is appended only when a line separated by blanks also holds a comma, as with "1
    // x,y" but not "1 x".
    const char* const hint =
        ": a line that holds blanks separates its values by blanks only, not by commas";
    const struct {
        const char* line;
        Row values;
        std::string error;
    } cases[] = {
        {"1 x 3", {"1", "x", "3"}, ""},
        {"  1\tx   3 \r", {"1", "x", "3"}, ""},
        {"1,x,3", {"1", "x", "3"}, ""},
        {"1,x,3\r", {"1", "x", "3"}, ""},
        {"1 a,b 3", {"1", "a,b", "3"}, ""},
        {"1e3,-x-,-2.5", {"1e3", "-x-", "-2.5"}, ""},
        {"1,5 2 3", {}, std::string("\"1,5\" is not a number (a)") + hint},
        {"1, x, 3", {}, std::string("\"1,\" is not a number (a)") + hint},
        {"1 x 3,4", {}, std::string("\"3,4\" is not a number (c)") + hint},
        {"1 x,y", {}, std::string("the item line holds 2 values instead of 3") + hint},
        {"1 x", {}, "the item line holds 2 values instead of 3"},
        {"1", {}, "the item line holds 1 value instead of 3"},
        {"1 x 3 4", {}, "the item line holds 4 values instead of 3"},
        {"1,x,3,4", {}, "the item line holds 4 values instead of 3"},
        {"1,,3",
         {},
         "value 2 of the item line is empty (a comma follows a comma or ends the line)"},
        {"1,x,3,",
         {},
         "value 4 of the item line is empty (a comma follows a comma or ends the line)"},
        {",1,x,3",
         {},
         "value 1 of the item line is empty (a comma follows a comma or ends the line)"},
        {"1 x three", {}, "\"three\" is not a number (c)"},
        {"1 x 3x", {}, "\"3x\" is not a number (c)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Rows read = ReadRows(std::string(c.line) + "\n", false, 1);
        if (c.error.empty()) {
            ASSERT_EQ(read.rows.size(), 1u) << read.error;
            EXPECT_EQ(read.rows[0], c.values);
        } else {
            EXPECT_TRUE(read.rows.empty());
            EXPECT_EQ(read.error, "line 5: " + c.error);
        }
    }
}

TEST(ItemRowReader, ANameComesFirstAndCountsAmongTheValues) {
    const Rows read = ReadRows("p 1 x 3\nq,2,y,4\nr 1 x\n", true, 3);
    EXPECT_EQ(read.rows, (std::vector<Row>{{"p", "1", "x", "3"}, {"q", "2", "y", "4"}}));
    EXPECT_EQ(read.error,
              "line 7: the item line holds 3 values instead of 4 (a name and 3 values)");
}

// Lines are counted from where the stream stood, blank ones too, and a line may be longer than
// a chunk or lack its line end.
TEST(ItemRowReader, CountsLinesAcrossChunksAndStopsAtTheItemCount) {
    const std::string rows = "1 x 3\n\n   \n2 a-category-longer-than-a-chunk 4\r\n5,y,6";
    for (size_t chunk : {16, 17, 23, 1 << 20}) {
        SCOPED_TRACE(chunk);
        Rows read = ReadRows(rows, false, 3, chunk);
        EXPECT_EQ(read.rows, (std::vector<Row>{{"1", "x", "3"},
                                               {"2", "a-category-longer-than-a-chunk", "4"},
                                               {"5", "y", "6"}}));
        EXPECT_EQ(read.error, "");

        read = ReadRows(rows, false, 2, chunk);
        EXPECT_EQ(read.rows.size(), 2u) << "lines after the last item are not read";
        EXPECT_EQ(read.error, "");

        read = ReadRows(rows + "\n\n", false, 4, chunk);
        EXPECT_EQ(read.rows.size(), 3u);
        EXPECT_EQ(read.error, "line 10: the file ends after 3 of 4 items");
    }
}
