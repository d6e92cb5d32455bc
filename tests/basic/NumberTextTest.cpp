/*
 * Tests the number readers and writers. ParseLeadingDouble and ParseLeadingInt read a number at
 * the start of the text and stop where it ends. ParseWholeDouble accepts only text that is
 * entirely a number. NumberScanner reads blank-separated numbers one after another. The writers
 * produce C-locale text. One table compares all the readers on the same inputs.
 */
#include "basic/NumberText.h"
#include "basic/NumberScanner.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

// Every reader takes the one '+' that the C readers take, and no second sign; the leading
// readers stop where the number does, the whole-text reader and the scanner do not.
TEST(NumberReaders, AgreeOnSignsAndDifferOnlyInWhereANumberMayEnd) {
    // The int reader stops at 'e', so "1e3" gives 1, and it clamps: "2147483648", one past
    // INT_MAX, gives INT_MAX. Leading blanks are accepted only by the scanner.
    const struct {
        const char* text;
        double leading;
        int leadingInt;
        bool whole;   // ParseWholeDouble takes it (and then reads `leading`)
        bool scanned; // NumberScanner::readDouble takes it (and then reads `leading`)
    } cases[] = {
        {"2.5", 2.5, 2, true, true},
        {"+2.5", 2.5, 2, true, true},
        {" \t+2.5", 2.5, 2, false, true},
        {"-3", -3, -3, true, true},
        {"+-5", 0, 0, false, false},
        {"++5", 0, 0, false, false},
        {"-+5", 0, 0, false, false},
        {"+", 0, 0, false, false},
        {"", 0, 0, false, false},
        {"5x", 5, 5, false, false},
        {"1e3", 1000, 1, true, true},
        {"2147483648", 2147483648.0, INT_MAX, true, true},
        {"-2147483649", -2147483649.0, INT_MIN, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ParseLeadingDouble(c.text), c.leading);
        EXPECT_EQ(ParseLeadingInt(c.text), c.leadingInt);
        // Outputs start at -1 so that an untouched value can be seen.
        double whole = -1;
        EXPECT_EQ(ParseWholeDouble(c.text, whole), c.whole);
        if (c.whole) {
            EXPECT_EQ(whole, c.leading);
        }
        double scanned = -1;
        NumberScanner scanner(c.text);
        EXPECT_EQ(scanner.readDouble(scanned), c.scanned);
        // A failed scan must leave its output at -1.
        EXPECT_EQ(scanned, c.scanned ? c.leading : -1);
    }
    EXPECT_EQ(ParseLeadingInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(ParseLeadingInt("-99999999999999999999"), INT_MIN);
    EXPECT_TRUE(std::isinf(ParseLeadingDouble("inf")));
}

TEST(NumberScanner, ReadsNumbersThatEndAtBlanksAndLeavesAMalformedOneUnread) {
    // The scanner reads across the line break. "8x" fails because a number must end at a blank,
    // and the failed read leaves its output alone.
    NumberScanner in("3 +0.25\n-7 8x 9");
    int count = 0, negative = 0;
    double quarter = 0;
    ASSERT_TRUE(in.readInt(count));
    ASSERT_TRUE(in.readDouble(quarter));
    ASSERT_TRUE(in.readInt(negative));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(quarter, 0.25);
    EXPECT_EQ(negative, -7);
    int malformed = -1;
    EXPECT_FALSE(in.readInt(malformed));
    EXPECT_EQ(malformed, -1);
    // skipLine drops the rest of the current line, "8x 9", and there is no later line to read.
    in.skipLine();
    EXPECT_FALSE(in.readInt(malformed)) << "nothing after the last line end";
}

TEST(NumberWriters, WriteTheCLocalesDigits) {
    // A third is written as 0.333333, and 2.5 without trailing zeros.
    EXPECT_EQ(FormatNumber(1.0 / 3.0), "0.333333");
    EXPECT_EQ(FormatNumber(2.5), "2.5");
    EXPECT_EQ(FormatInt(-12), "-12");
    std::string out = "n ";
    // 9007199254740993 is 2^53 + 1, which no double can hold, so every digit must come from
    // integer formatting.
    AppendInt(out, 9007199254740993LL);
    out += ' ';
    // AppendFixed writes six decimals, so -0.5 becomes "-0.500000".
    AppendFixed(out, -0.5);
    EXPECT_EQ(out, "n 9007199254740993 -0.500000");
}
