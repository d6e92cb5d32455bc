/*
 * Checks that IsSafeSqlIdentifier accepts names of letters, digits and underscores not led by a
 * digit, and rejects empty names, blanks, punctuation, quotes, line ends and non-ASCII bytes.
 */
#include "database/SqlIdentifier.h"

#include <gtest/gtest.h>

TEST(IsSafeSqlIdentifier, AcceptsLettersDigitsAndUnderscoresNotLeadingDigits) {
    for (const char* name : {"wxcars", "t0", "_x", "wx_my_Data9", "A"})
        EXPECT_TRUE(IsSafeSqlIdentifier(name)) << name;
    for (const char* name : {"", "0t", "wx cars", "wx-cars", "my.cars", "t;drop table x", "t'",
                             "\"t\"", "t\n", "caf\xc3\xa9"})
        EXPECT_FALSE(IsSafeSqlIdentifier(name)) << name;
}
