#pragma once

#include <vector>

// One level of a texture's mipmap chain: RGBA float texels, row 0 first.
struct MipmapLevel {
    int width = 0;
    int height = 0;
    std::vector<float> texels;
};

// The levels below a width x height RGBA image, down to 1 x 1: each halves both sides (never
// below 1) and averages the texels that its texel covers, so that odd sides lose no row or
// column. Level 0, the image itself, is not included.
std::vector<MipmapLevel> ReducedLevels(int width, int height, const float* texels);
