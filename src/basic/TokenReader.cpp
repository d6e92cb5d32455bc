#include "basic/TokenReader.h"

#include "basic/TextTokens.h"

#include <cstring>

TokenReader::TokenReader(std::istream& in, size_t chunkSize)
    : in_(in), buffer_(chunkSize < 16 ? 16 : chunkSize) {
    const std::streampos here = in.tellg();
    if (here != std::streampos(-1))
        base_ = static_cast<long long>(here);
}

void TokenReader::refill(size_t keep) {
    const size_t kept = end_ - keep;
    std::memmove(buffer_.data(), buffer_.data() + keep, kept);
    base_ += static_cast<long long>(keep);
    pos_ -= keep;
    end_ = kept;
    if (end_ == buffer_.size()) // one token fills the whole buffer
        buffer_.resize(buffer_.size() * 2);
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
    const size_t got = static_cast<size_t>(in_.gcount());
    end_ += got;
    exhausted_ = got == 0;
}

bool TokenReader::next(std::string_view& token) {
    for (;;) {
        while (pos_ < end_ && IsBlankSeparator(buffer_[pos_]))
            ++pos_;
        if (pos_ < end_)
            break;
        if (exhausted_) {
            start_ = end_;
            return false;
        }
        refill(pos_);
    }
    size_t start = pos_;
    for (;;) {
        while (pos_ < end_ && !IsBlankSeparator(buffer_[pos_]))
            ++pos_;
        if (pos_ < end_ || exhausted_)
            break;
        refill(start);
        start = 0; // the token's first bytes now open the buffer
    }
    token = std::string_view(buffer_.data() + start, pos_ - start);
    start_ = start;
    return true;
}
