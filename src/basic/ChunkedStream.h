#pragma once

#include <istream>
#include <vector>

// The rest of a stream, from where it stood, read in large chunks into one buffer that a
// reader scans in place: far faster than extracting value by value, and locale-free.
class ChunkedStream {
public:
    ChunkedStream(std::istream& in, size_t chunkSize);

    // The bytes read and not dropped yet.
    const char* data() const { return buffer_.data(); }
    size_t size() const { return end_; }
    // Drops the bytes before `keep`, moves the rest to the front and appends what the stream
    // gives, growing the buffer when the kept bytes fill it; false, with exhausted() set, when
    // the stream gave nothing more.
    bool refill(size_t keep);
    bool exhausted() const { return exhausted_; }
    // The stream offset of data()[0]: counted from the position the stream had when this
    // was made, plus that position when the stream could tell it.
    long long offset() const { return base_; }

private:
    std::istream& in_;
    std::vector<char> buffer_;
    size_t end_ = 0;
    long long base_ = 0;
    bool exhausted_ = false;
};
