#pragma once

#include <istream>
#include <string_view>
#include <vector>

// Splits the rest of a stream into whitespace-delimited tokens, reading it in large chunks:
// far faster than extracting value by value from the stream, and locale-free.
class TokenReader {
public:
    explicit TokenReader(std::istream& in, size_t chunkSize = size_t(1) << 20);

    // The next token, valid until the following call; false at the end of the stream.
    bool next(std::string_view& token);
    // The stream offset of the last token's first byte, or of the stream's end once next()
    // gave false; counted from the position the stream had when the reader was made, plus
    // that position when the stream could tell it.
    long long offset() const { return base_ + static_cast<long long>(start_); }

private:
    // Moves the bytes from keep on to the front and appends what the stream gives.
    void refill(size_t keep);

    std::istream& in_;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    size_t start_ = 0;   // of the last token in the buffer
    long long base_ = 0; // the stream offset of the buffer's first byte
    bool exhausted_ = false;
};
