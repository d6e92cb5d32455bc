#pragma once

#include "display/PixelArrangement.h"
#include "manager/ViewModes.h"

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
