#pragma once

#include "display/GlyphTexels.h"

class ColorScheme;

// The texels of a class-histogram glyph: a table of class counts, kColumns cells per row from
// the top left, each cell kCellWidth x kCellHeight texels in the colour of its count's step of
// the scheme's ten histogram steps (step 9 for the largest count), a class without items (and a
// cell past the last class) black, and one-texel transparent gaps between the cells.
namespace HistogramTexels {
constexpr int kColumns = 7;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 24;

struct Size {
    int width, height;
};
// The texture size of a histogram of binCount classes: its height grows with the classes.
Size sizeFor(int binCount);
// The most classes whose texture is no taller than `limit` texels.
int mostClasses(int limit);

void build(int binCount, const int* counts, int largestCount, const ColorScheme& scheme,
           GlyphTexels& out);
} // namespace HistogramTexels
