/*
 * Reads a stream into a buffer of at least 16 bytes that is refilled in place, with base_ keeping
 * the stream offset of its first byte.
 */
#include "basic/ChunkedStream.h"

#include <cstring>

ChunkedStream::ChunkedStream(std::istream& in, size_t chunkSize)
    : in_(in), buffer_(chunkSize < 16 ? 16 : chunkSize) {
    const std::streampos here = in.tellg();
    if (here != std::streampos(-1))
        base_ = static_cast<long long>(here);
}

bool ChunkedStream::refill(size_t keep) {
    const size_t kept = end_ - keep;
    std::memmove(buffer_.data(), buffer_.data() + keep, kept);
    base_ += static_cast<long long>(keep);
    end_ = kept;
    // Only a buffer still full after dropping (keep 0) doubles, so a run longer than the buffer
    // still fits.
    if (end_ == buffer_.size())
        buffer_.resize(buffer_.size() * 2);
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
    const size_t got = static_cast<size_t>(in_.gcount());
    end_ += got;
    exhausted_ = got == 0;
    return !exhausted_;
}
