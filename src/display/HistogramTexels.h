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

void build(int binCount, const int* counts, int largestCount, const ColorScheme& scheme,
           GlyphTexels& out);
} // namespace HistogramTexels
