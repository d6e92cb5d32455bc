/*
 * Checks that AsUtf8 keeps valid UTF-8 as it is and reads any other text as Latin-1, so its result
 * is valid UTF-8, and that TokensAsUtf8 decides this token by token.
 */
#include "database/Utf8Text.h"

#include <gtest/gtest.h>

TEST(Utf8TextTest, ValidUtf8StaysAndAnythingElseIsReadAsLatin1) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"caf\xe9", "caf\xc3\xa9"},
        {"\xff\x80", "\xc3\xbf\xc2\x80"},
        {"\xc3", "\xc3\x83"},                                     // cut short
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                         // overlong
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},             // a surrogate
        {"\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"}, // beyond U+10FFFF
        {"\xc3\xa9\xe9", "\xc3\x83\xc2\xa9\xc3\xa9"}, // one invalid byte: all of it Latin-1
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(AsUtf8(text), expected) << text;
        EXPECT_TRUE(IsValidUtf8(AsUtf8(text))) << text;
    }
    // Each token is judged alone: "café" is valid and stays, "Kör" and "schön" are converted, and
    // the blanks, tab and line ends are kept.
    EXPECT_EQ(TokensAsUtf8("N: K\xf6r\n\tcaf\xc3\xa9  sch\xf6n\n"),
              "N: K\xc3\xb6r\n\tcaf\xc3\xa9  sch\xc3\xb6n\n");
}
