#pragma once

#include "display/GlyphLayout.h"

// The placement state of the bin display's glyphs: their depths, the filter and the framing.
// Bins are placed by their cell in the stacked grid, so the layout keeps no mode of its own.
class BinLayout : public GlyphLayout {
public:
    using GlyphLayout::GlyphLayout;
};
