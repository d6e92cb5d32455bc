#pragma once

#include "display/ImageReader.h"

#include <string>

// The most pixels a file may have to be read reduced: beyond them even the reading of every
// row takes too long.
constexpr long long kMaxReducedPixels = 1LL << 30;

// Reads a PNG or JPEG file at a reduced size of at most `maxPixels` pixels, row by row, so that
// the memory taken is that of the result and of a few rows whatever the file's size: a PNG keeps
// every n-th pixel of every n-th row, a JPEG is decoded at 1/2, 1/4 or 1/8 of its size, the
// smallest n or reduction that fits. TooLarge for another format, an interlaced PNG, a JPEG
// that would still be too large or would need too much memory to decode (a progressive one),
// and a file of more than kMaxReducedPixels pixels; Undecodable for a damaged file.
ImageReadResult ReadReducedImage(const std::string& path, long long maxPixels, RgbImage& image);
