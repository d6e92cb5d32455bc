#pragma once

#include "basic/ChunkedStream.h"

#include <istream>
#include <string_view>

// Splits the rest of a stream into whitespace-delimited tokens, reading it in large chunks.
class TokenReader {
public:
    explicit TokenReader(std::istream& in, size_t chunkSize = size_t(1) << 20);

    // The next token, valid until the following call; false at the end of the stream.
    bool next(std::string_view& token);
    // The stream offset of the last token's first byte, or of the stream's end once next()
    // gave false; counted from the position the stream had when the reader was made, plus
    // that position when the stream could tell it.
    long long offset() const { return chunks_.offset() + static_cast<long long>(start_); }

private:
    ChunkedStream chunks_;
    size_t pos_ = 0;
    size_t start_ = 0; // of the last token in the buffer
};
