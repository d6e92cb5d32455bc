/*
 * Tests reading a header and a dimension set from the opening lines of an OKC text: a count line,
 * names carrying kind markers, then one range or category line per dimension. It also tests lookup
 * by index, name and id, iteration, failure on short input, and writing the same text back.
 * ReadSet parses a text when it is constructed and frees the read dimensions with deleteDimensions
 * when it goes away.
 */
#include "basic/DimensionSet.h"
#include "basic/DateDimension.h"
#include "basic/NominalDimension.h"
#include "basic/NumericDimension.h"
#include "basic/OkcHeader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ReadSet {
    // in is declared before dims, so the stream is built before the body hands it to dims.read.
    explicit ReadSet(const std::string& text, int n) : in(text) { ok = dims.read(in, n); }
    ~ReadSet() { dims.deleteDimensions(); }
    std::istringstream in;
    DimensionSet dims;
    bool ok;
};

} // namespace

TEST(OkcHeader, ReadsCountsAndTheOptionalImageFolder) {
    const struct {
        const char* line;
        int dimensions, items;
        const char* folder;
    } cases[] = {
        {"3 10\n", 3, 10, ""},
        {"3,10,images\n", 3, 10, "images"},
        {"3 10 images extra\r\n", 3, 10, "images"},
        {"3\n", 3, 0, ""},
        {"+3 007\n", 3, 7, ""},
        {"12,300\n", 12, 300, ""},
    };
    // Blanks and commas both separate fields. A missing item count reads as 0. A third field is
    // the image folder and sets hasNames. Later fields and a trailing \r are ignored.
    for (const auto& c : cases) {
        std::istringstream in(c.line);
        OkcHeader header;
        ASSERT_TRUE(ReadOkcHeader(in, header)) << c.line;
        EXPECT_EQ(header.dimensionCount, c.dimensions) << c.line;
        EXPECT_EQ(header.itemCount, c.items) << c.line;
        EXPECT_EQ(header.imageFolder, c.folder) << c.line;
        EXPECT_EQ(header.hasNames, *c.folder != '\0') << c.line;
    }
    // A count that is no whole number would be read as another one ("0x10" as 0).
    for (const char* refused : {"", "x y\n", "3 0x10\n", "3.5 10\n", "3 10k images\n", "- 3\n"}) {
        // A decimal point, a trailing letter, a sign apart from its digits, and an empty text are
        // all refused.
        std::istringstream in(refused);
        OkcHeader header;
        EXPECT_FALSE(ReadOkcHeader(in, header)) << refused;
    }
}

TEST(DimensionSet, ReadsKindsNamesAndIdsFromTheDescriptions) {
    // The markers work the same whether the descriptions share one line or take one line each.
    for (const char* descriptions :
         {"N: color T: day B: flag price\n", "N: color\nT: day\nB: flag\nprice\n"}) {
        // The nominal color takes a category line, the date takes "*", and the binary and the
        // numeric each take a range line.
        ReadSet set(std::string(descriptions) + "red (0)\n*\n0 1 2\n0 10 5\n", 4);
        ASSERT_TRUE(set.ok) << descriptions;
        // The type codes are nominal 2, date 3, binary 5, and 1 for an unmarked name.
        const int types[] = {2, 3, 5, 1};
        const char* names[] = {"color", "day", "flag", "price"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(set.dims.at(i)->type(), types[i]);
            EXPECT_EQ(set.dims.at(i)->name(), names[i]);
            EXPECT_EQ(set.dims.at(i)->id(), i);
        }
        // One "*" line is enough to make the set's ranges unknown.
        EXPECT_TRUE(set.dims.rangesUnknown());
    }
}

TEST(DimensionSet, FindsMarkersInsideTokens) {
    // A marker is found even inside a token ("xN:y"), and the next token is the name. "D:" is not
    // a kind marker, so it becomes a numeric dimension's name. "(km/h)" is dropped from the name
    // that follows.
    ReadSet set("xN:y color N:shape form D: speed(km/h)\n*\n*\n*\n*\n", 4);
    ASSERT_TRUE(set.ok);
    EXPECT_EQ(set.dims.at(0)->type(), Dimension::NominalType);
    EXPECT_EQ(set.dims.at(0)->name(), "color");
    EXPECT_EQ(set.dims.at(1)->name(), "form");
    EXPECT_EQ(set.dims.at(2)->type(), Dimension::NumericType);
    EXPECT_EQ(set.dims.at(2)->name(), "D:");
    EXPECT_EQ(set.dims.at(3)->name(), "speed");
}

TEST(DimensionSet, LooksUpByIndexNameAndId) {
    ReadSet set("a b\n0 1 5\n0 2 5\n", 2);
    ASSERT_TRUE(set.ok);
    EXPECT_FALSE(set.dims.rangesUnknown());
    // Indexes outside 0..count-1 give null.
    EXPECT_EQ(set.dims.at(-1), nullptr);
    EXPECT_EQ(set.dims.at(2), nullptr);
    EXPECT_EQ(set.dims.findByName("b"), set.dims.at(1));
    EXPECT_EQ(set.dims.findByName(""), nullptr);
    EXPECT_EQ(set.dims.findById(0), set.dims.at(0));
    EXPECT_EQ(set.dims.findById(7), nullptr);

    // The iterator goes in index order and gives null once it is done.
    auto it = set.dims.createIterator();
    EXPECT_EQ(it->next(), set.dims.at(0));
    EXPECT_EQ(it->next(), set.dims.at(1));
    EXPECT_TRUE(it->isDone());
    EXPECT_EQ(it->next(), nullptr);
}

TEST(DimensionSet, FailsOnShortInputAndKeepsNothingItRead) {
    const struct {
        const char* text;
        int n;
    } cases[] = {
        {"a b\n0 1 5\n0 2 5\n", 0},  // no dimensions
        {"a b\n", 3},                // fewer descriptions
        {"N:\n", 1},                 // a marker without its name
        {"a b\n0 1 5\n", 2},         // fewer range lines
        {"a\n0 1\n", 1},             // a range line without its bin count
        {"N: c B: f\nred (0)\n", 2}, // no line for the binary dimension
    };
    for (const auto& c : cases) {
        ReadSet set(c.text, c.n);
        EXPECT_FALSE(set.ok) << c.text;
        // A failed read leaves the set empty: dimensions read before the failure are not kept.
        EXPECT_EQ(set.dims.count(), 0) << c.text;
    }
}

TEST(DimensionSet, WritesWhatItReadsBack) {
    // "(price)" is all unit, so the name keeps it whole. That is why writing gives back the same
    // text.
    const std::string text = "N: color\nT: day\nB: flag\n(price)\n"
                             "red (0) green (1) \n01/01/2001 11/02/2001 5\n0 1 2\n0 100 4\n";
    ReadSet set(text, 4);
    ASSERT_TRUE(set.ok);
    std::ostringstream out;
    set.dims.write(out);
    EXPECT_EQ(out.str(), text);
}
