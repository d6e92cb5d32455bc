#pragma once

#include "display/PixelArrangement.h"
#include "manager/ViewModes.h"

// The glyph styles of the VaR display.
enum class VarGlyphStyle {
    PixelSpiral = 0,
    PixelVertical = 1,
    PixelHorizontal = 2,
    Scatterplot = 3,
    Histogram = 4,
};

// How glyphs of the style read the items, in the data manager's terms.
constexpr GlyphItems ItemsOf(VarGlyphStyle style) {
    switch (style) {
    case VarGlyphStyle::Scatterplot:
        return GlyphItems::Positioned;
    case VarGlyphStyle::Histogram:
        return GlyphItems::OverTime;
    default:
        return GlyphItems::Sorted;
    }
}

// The pixel layout of a pixel style; false for the other styles, which leave the pixel layout
// as it was.
constexpr bool PixelStyleOf(VarGlyphStyle style, PixelStyle& pixels) {
    switch (style) {
    case VarGlyphStyle::PixelSpiral:
        pixels = PixelStyle::Spiral;
        return true;
    case VarGlyphStyle::PixelVertical:
        pixels = PixelStyle::Vertical;
        return true;
    case VarGlyphStyle::PixelHorizontal:
        pixels = PixelStyle::Horizontal;
        return true;
    default:
        return false;
    }
}
