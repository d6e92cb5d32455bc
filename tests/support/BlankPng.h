#pragma once

#include <functional>
#include <string>

// Writes a valid 8-bit grey PNG of `width` x `height` pixels to `path`, compressed row by row
// so that neither writing it nor the file takes memory that grows with its pixels: 16000 x
// 16000 black ones are some 250 KB. `grey` gives each pixel's value (all 0 without it).
// False when the file cannot be written.
bool WriteGreyPng(const std::string& path, int width, int height,
                  const std::function<unsigned char(int x, int y)>& grey = nullptr);

// Writes a PNG whose header says `width` x `height` (interlaced or not) and which holds no row:
// what a reader learns before the first row, written at once whatever the size.
bool WritePngHeader(const std::string& path, int width, int height, bool interlaced);

inline bool WriteBlankPng(const std::string& path, int width, int height) {
    return WriteGreyPng(path, width, height);
}
