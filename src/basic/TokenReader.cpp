/*
 * Skips blanks and returns the next token as a view into the chunk buffer, refilling whenever the
 * blank run or the token reaches the buffer's end.
 */
#include "basic/TokenReader.h"

#include "basic/TextTokens.h"

TokenReader::TokenReader(std::istream& in, size_t chunkSize) : chunks_(in, chunkSize) {}

bool TokenReader::next(std::string_view& token) {
    for (;;) {
        while (pos_ < chunks_.size() && IsBlankSeparator(chunks_.data()[pos_]))
            ++pos_;
        if (pos_ < chunks_.size())
            break;
        if (chunks_.exhausted()) {
            start_ = chunks_.size();
            return false;
        }
        chunks_.refill(pos_);
        pos_ = 0;
    }
    size_t start = pos_;
    for (;;) {
        while (pos_ < chunks_.size() && !IsBlankSeparator(chunks_.data()[pos_]))
            ++pos_;
        if (pos_ < chunks_.size() || chunks_.exhausted())
            break;
        // A token cut off by the buffer's end is kept whole by refilling from its start; pos_
        // shifts back by the same amount.
        chunks_.refill(start);
        pos_ -= start;
        start = 0; // the token's first bytes now open the buffer
    }
    token = std::string_view(chunks_.data() + start, pos_ - start);
    start_ = start;
    return true;
}
