#pragma once

#include "basic/DimensionSet.h"
#include "display/GlyphTexels.h"
#include "display/NodeBuilder.h"
#include "display/VarLayoutPass.h"

#include <memory>

class Canvas;
class ColorScheme;
class DisplayData;
class TextureLimitNotice;
class VarDisplay;
class VarLayout;
struct GlyphQuad;

// Makes the VaR display's class-histogram glyphs of one frame (the "Histogram" glyph style):
// one node per dimension of the layout, from the cached histogram texture or from the
// dimension's class histogram over the time dimension, whose item names the VaR layout keeps
// (a copy: the histogram source owns its maps). Without a time dimension the data manager gives
// no source and nothing is drawn. A histogram too tall for the canvas's textures is not made:
// its glyph shows its frame alone, and the display's notice tells the user after the paint.
class HistogramGlyphBuilder : public HistogramBuilderBase {
public:
    HistogramGlyphBuilder(VarDisplay& display, DisplayData* dataManager);
    ~HistogramGlyphBuilder() override;

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromId(SceneNode& node, int id) override;
    void fillFromItem(SceneNode& node, HistogramRecord& record) override;

private:
    void place(int id, GlyphQuad& quad) const;

    std::unique_ptr<DimensionSet> counted_ = std::make_unique<DimensionSet>();
    VarLayoutPass pass_;
    Canvas* canvas_;
    const ColorScheme& scheme_;
    GlyphTexels texels_;
    VarLayout& layout_;
    TextureLimitNotice& notice_;
};
