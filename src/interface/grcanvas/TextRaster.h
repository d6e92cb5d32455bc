#pragma once

#include "basic/Color.h"

#include <memory>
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

// Measures texts in the label font, as RasterizeText gives their content, without rasterizing
// them; one drawing context serves every text.
class LabelTextMeasure {
public:
    LabelTextMeasure();
    ~LabelTextMeasure();
    LabelTextMeasure(const LabelTextMeasure&) = delete;
    LabelTextMeasure& operator=(const LabelTextMeasure&) = delete;

    TextExtent extent(const std::string& text);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};
