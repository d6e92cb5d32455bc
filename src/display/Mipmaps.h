#pragma once

#include <cstdint>
#include <vector>

// One level of a texture's mipmap chain: RGBA float texels, row 0 first.
struct MipmapLevel {
    int width = 0;
    int height = 0;
    std::vector<float> texels;
};

// The same with 8-bit channels.
struct ByteMipmapLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;
};

// The levels below a width x height RGBA image, down to 1 x 1: each halves both sides (never
// below 1) and averages the texels that its texel covers, so that odd sides lose no row or
// column. Level 0, the image itself, is not included.
std::vector<MipmapLevel> ReducedLevels(int width, int height, const float* texels);
// The same for 8-bit channels: every level is averaged from the unrounded level above it and
// only then rounded, so that each channel lies within one step of the float chain's.
std::vector<ByteMipmapLevel> ReducedLevels(int width, int height, const std::uint8_t* texels);
