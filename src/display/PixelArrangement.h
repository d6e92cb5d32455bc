#pragma once

#include <vector>

// The pixel layout styles of the VaR pixel glyphs: how the items of a column are arranged in
// the glyph's texture, in the order the source delivers them.
namespace PixelStyle {
constexpr int Spiral = 1;     // from the centre outwards on square rings
constexpr int Quadrants = 2;  // recursive quadrants (Hilbert order)
constexpr int Vertical = 3;   // column by column from the top left
constexpr int Horizontal = 4; // row by row from the top left
} // namespace PixelStyle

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
// By PixelStyle; any other style is the spiral.
PixelArrangement ArrangePixels(int style, int itemCount);
