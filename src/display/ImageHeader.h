#pragma once

#include <istream>
#include <limits>
#include <optional>

// An image's width and height in pixels.
struct ImageSize {
    long long width = 0;
    long long height = 0;
    // The most a long long holds for sides whose product does not fit: a header's sides are
    // outside input, and a PNM's or TIFF's may be of any length.
    long long pixels() const {
        if (height > 0 && width > std::numeric_limits<long long>::max() / height)
            return std::numeric_limits<long long>::max();
        return width * height;
    }
};

// The size that the image's header gives, read without decoding any pixel: for PNG, JPEG,
// GIF, BMP, TIFF and the PNM family (PBM, PGM, PPM). Nothing for another format or a header cut
// short; the stream's position is then anywhere.
std::optional<ImageSize> ReadImageHeaderSize(std::istream& in);
