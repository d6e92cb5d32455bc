#pragma once

#include "basic/Color.h"

#include <string>
#include <vector>

// A label text rasterized for a texture: white glyphs (stored inverted, as every texture of the
// canvas is) on a transparent box, padded to powers of two.
struct TextRaster {
    int textureWidth = 1;
    int textureHeight = 1;
    int contentWidth = 0;
    int contentHeight = 0;
    std::vector<float> texels; // RGBA, row 0 at the top of the text
};

// The text in the 12-point bold sans-serif label font. Texels outside the text's extent take
// the background colour with alpha 0.
TextRaster RasterizeText(const std::string& text, const Color& background);

struct TextExtent {
    int width = 0;
    int height = 0;
};

// The extent of the text in the label font, as RasterizeText gives its content, without
// rasterizing it.
TextExtent MeasureLabelText(const std::string& text);
