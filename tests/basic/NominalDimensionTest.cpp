/*
 * Tests NominalDimension, which maps category texts to numeric codes. New texts are numbered in
 * order of first appearance. The category line of "text (code)" pairs is read and written, with an
 * optional "*" marking an open range. The tests also cover end-first labels, stored value counts,
 * and escaping that lets any text survive a write and a read.
 */
#include "basic/NominalDimension.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Reads one category line from a string; a failed read stops the calling test through ASSERT.
void readLine(NominalDimension& d, const char* line) {
    std::istringstream in(line);
    ASSERT_TRUE(d.read(in));
}

} // namespace

TEST(NominalDimension, NumbersNewTextsByFirstAppearance) {
    NominalDimension d;
    EXPECT_EQ(d.normalizeText("red"), 1.0); // alone, its code is both ends
    // Each newcomer takes the next code and becomes the maximum, so it normalizes to 1 when it
    // arrives.
    EXPECT_EQ(d.normalizeText("green"), 1.0);
    EXPECT_EQ(d.normalizeText("blue"), 1.0);
    // With codes 0 to 2, red normalizes to 0/2 and green to 1/2.
    EXPECT_EQ(d.normalizeText("red"), 0.0);
    EXPECT_EQ(d.normalizeText("green"), 0.5);
    // parse returns the raw code, not the normalized value.
    EXPECT_EQ(d.parse("blue"), 2.0);
    EXPECT_EQ(d.minLabel(), "red");
    EXPECT_EQ(d.maxLabel(), "blue");

    EXPECT_EQ(d.parse("purple"), 0.0); // parsing adds nothing
    EXPECT_EQ(d.categoryCount(), 3);
    // A known text is not added again; intern returns the same category that find does.
    EXPECT_EQ(d.intern("blue"), d.find("blue"));
}

TEST(NominalDimension, ReadsItsCategoryLine) {
    // The bin count equals the category count but is never below 1. "*" alone gives an open range
    // with no categories. A text with no code after it, such as the final "green", is dropped.
    // Commas, tabs and a carriage return separate tokens just as blanks do.
    const struct {
        const char* line;
        int categories;
        bool unknown;
        int bins;
    } cases[] = {
        {"red (0) green (1) blue (2)\n", 3, false, 3},
        {"red (0) green (1) * \n", 2, true, 2},
        {"*\n", 0, true, 1},
        {"\n", 0, false, 1},
        {"red (0) green\n", 1, false, 1},
        {"red,(0),\tgreen (1)\r\n", 2, false, 2},
    };
    for (const auto& c : cases) {
        NominalDimension d;
        readLine(d, c.line);
        EXPECT_EQ(d.categoryCount(), c.categories) << c.line;
        EXPECT_EQ(d.rangeUnknown(), c.unknown) << c.line;
        EXPECT_EQ(d.binCount(), c.bins) << c.line;
    }

    NominalDimension d;
    readLine(d, "a 12 b (5) c (9)\n");
    EXPECT_EQ(d.parse("a"), 2.0); // the code token's first character is dropped
    EXPECT_EQ(d.parse("c"), 9.0);
    // A new text takes one more than the largest code so far, 9 + 1 = 10, and raises max to it.
    EXPECT_EQ(d.intern("new")->code, 10.0);
    EXPECT_EQ(d.max(), 10.0);
}

TEST(NominalDimension, KeepsTheCodesOfItsRangeLine) {
    NominalDimension d;
    readLine(d, "low (5) high (9)\n");
    // min and max come from the codes read, not from zero, and adding a code above the range
    // leaves min at 5.
    EXPECT_EQ(d.min(), 5.0);
    EXPECT_EQ(d.max(), 9.0);
    EXPECT_EQ(d.intern("next")->code, 10.0);
    EXPECT_EQ(d.min(), 5.0);
    EXPECT_EQ(d.max(), 10.0);
}

TEST(NominalDimension, LabelsBothEndsThenTheInnerCategories) {
    NominalDimension d;
    readLine(d, "a (0) b (1) c (2) d (3) e (4)\n");
    std::vector<std::string> texts;
    std::vector<double> positions;
    // Both ends come first, then the inner categories in order. With codes 0 to 4, the positions
    // are 0 and 1, then 0.25, 0.5 and 0.75.
    d.labels(texts, positions);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "e", "b", "c", "d"}));
    EXPECT_EQ(positions, (std::vector<double>{0.0, 1.0, 0.25, 0.5, 0.75}));

    NominalDimension empty;
    // The output vectors are emptied first: texts held five entries before this call and is empty
    // after it.
    empty.labels(texts, positions);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(empty.categoryCount(), 0);
}

TEST(NominalDimension, WritesALineThatReadsBackTheSame) {
    NominalDimension d;
    // The "*" is read as an open range. After "late" takes 2.5 + 1 = 3.5, the written line lists
    // all four categories and no "*", so reading it back gives a closed range.
    readLine(d, "red (0) green (1) half (2.5) *\n");
    d.intern("late");
    std::ostringstream out;
    d.write(out);
    EXPECT_EQ(out.str(), "red (0) green (1) half (2.5) late (3.5) \n");

    NominalDimension back;
    readLine(back, out.str().c_str());
    EXPECT_FALSE(back.rangeUnknown());
    EXPECT_EQ(back.parse("late"), 3.5);
    EXPECT_EQ(back.categoryCount(), 4);
}

TEST(NominalDimension, HandsOutItsValueCounts) {
    NominalDimension d;
    // Values and counts are parallel vectors and come back in the order they were set.
    d.setValueCounts({"red", "blue"}, {3, 4});
    std::vector<std::string> values;
    std::vector<int> counts;
    d.valueCounts(values, counts);
    EXPECT_EQ(values, (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(counts, (std::vector<int>{3, 4}));
}

// "*" alone marks an open range, so categories spelt "*" (or backslashes and a "*") are
// escaped on the way out and every later category survives; and a category line separates
// at commas too, so a comma that item rows put into a category is escaped (a backslash before
// it stays a backslash).
TEST(NominalDimension, EscapedCategoriesSurviveAWriteAndARead) {
    // In the first case, a category made of backslashes followed by "*" gains one more backslash
    // in front: "*" is written "\*", "\*" as "\\*", and "\\*" as "\\\*". "*x" and a lone backslash
    // are written unchanged. In the second case, a backslash goes before each comma, so "x\,y"
    // becomes "x\\,y".
    const struct {
        std::vector<const char*> texts;
        const char* line;
    } cases[] = {
        {{"a", "*", "b", "\\*", "\\\\*", "*x", "\\"},
         "a (0) \\* (1) b (2) \\\\* (3) \\\\\\* (4) *x (5) \\ (6) \n"},
        {{"a,b", ",", "x\\,y", "*,", "c,", "\\"},
         "a\\,b (0) \\, (1) x\\\\,y (2) *\\, (3) c\\, (4) \\ (5) \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        NominalDimension d;
        for (const char* text : c.texts)
            d.intern(text);
        std::ostringstream out;
        d.write(out);
        EXPECT_EQ(out.str(), c.line);

        NominalDimension back;
        readLine(back, out.str().c_str());
        EXPECT_FALSE(back.rangeUnknown());
        ASSERT_EQ(back.categoryCount(), d.categoryCount());
        // Only the texts are compared here; the codes follow from the written line.
        for (int i = 0; i < d.categoryCount(); ++i)
            EXPECT_EQ(back.categories()[i].text, d.categories()[i].text);
    }
}
