#pragma once

#include <istream>
#include <optional>

// An image's width and height in pixels.
struct ImageSize {
    long long width = 0;
    long long height = 0;
    long long pixels() const { return width * height; }
};

// The size that the image's header gives, read without decoding any pixel: for PNG, JPEG,
// GIF, BMP, TIFF and the PNM family (PBM, PGM, PPM). Nothing for another format or a header cut
// short; the stream's position is then anywhere.
std::optional<ImageSize> ReadImageHeaderSize(std::istream& in);
