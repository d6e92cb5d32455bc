/*
 * Tests TokenReader, which reads whitespace-separated tokens from a stream one chunk at a time and
 * hands each token out as a string_view.
 */
#include "basic/TokenReader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<std::string> tokensOf(const std::string& text, size_t chunk) {
    std::istringstream in(text);
    TokenReader reader(in, chunk);
    std::vector<std::string> tokens;
    std::string_view token;
    while (reader.next(token))
        tokens.emplace_back(token);
    // Once next has returned false, it keeps returning false.
    EXPECT_FALSE(reader.next(token));
    return tokens;
}

} // namespace

TEST(TokenReader, SplitsAtEverySeparatorWhateverTheChunkBoundaries) {
    const std::string text = "  alpha\tbeta\r\ngamma  a-very-long-token-longer-than-a-chunk\n\n z";
    const std::vector<std::string> expected{"alpha", "beta", "gamma",
                                            "a-very-long-token-longer-than-a-chunk", "z"};
    // Each chunk size puts the chunk ends at different places inside tokens. The 37-character
    // token is longer than the small chunks.
    for (size_t chunk : {16, 17, 23, 64, 1 << 20})
        EXPECT_EQ(tokensOf(text, chunk), expected) << "chunk " << chunk;
    EXPECT_TRUE(tokensOf("", 16).empty());
    EXPECT_TRUE(tokensOf(" \r\n\t ", 16).empty());
}

TEST(TokenReader, ReadsOnFromWhereTheStreamStands) {
    std::istringstream in("header line\nrest of it");
    std::string line;
    std::getline(in, line);
    // The reader starts where getline left the stream, after the header line.
    TokenReader reader(in);
    std::string_view token;
    ASSERT_TRUE(reader.next(token));
    EXPECT_EQ(token, "rest");
}
