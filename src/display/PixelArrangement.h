#pragma once

#include <vector>

// The pixel layout styles of the VaR pixel glyphs: how the items of a column are arranged in
// the glyph's texture, in the order the source delivers them.
enum class PixelStyle {
    Spiral = 1,     // from the centre outwards on square rings
    Quadrants = 2,  // recursive quadrants (Hilbert order)
    Vertical = 3,   // column by column from the top left
    Horizontal = 4, // row by row from the top left
};

// Where every item of a pixel glyph lies: item i at texel texelOf[i] (row x width + column,
// row 0 at the glyph's top edge). Every item has a texel of its own; emptyTexels lists the
// texels that hold no item. Without items the texture is one empty texel.
struct PixelArrangement {
    int width = 1;
    int height = 1;
    std::vector<int> texelOf;
    std::vector<int> emptyTexels;
};

// The integer part of the square root of n >= 0.
int IntegerSquareRoot(int n);

PixelArrangement SpiralArrangement(int itemCount);
PixelArrangement QuadrantArrangement(int itemCount);
PixelArrangement VerticalArrangement(int itemCount);
PixelArrangement HorizontalArrangement(int itemCount);
// By the style; a value outside the named styles is the spiral.
PixelArrangement ArrangePixels(PixelStyle style, int itemCount);
