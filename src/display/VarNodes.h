#pragma once

#include "display/SceneNodes.h"
#include "display/Texture.h"

#include <vector>

class GlyphLayout;

// Where one VaR glyph is drawn and with which texture: its centre in the unit square, its
// half sizes and its depth.
struct GlyphQuad {
    TextureHandle texture;
    int textureWidth = 0;
    int textureHeight = 0;
    float x = 0.0f;
    float y = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    int dimensionId = -1;
    float z = 0.0f;
};

// Carries the VaR layout of one frame to the builders; the display draws nothing for it.
class VarLayoutNode : public StructureNode {
public:
    void setLayout(GlyphLayout* layout) { layout_ = layout; }
    GlyphLayout* layout() const { return layout_; }

    // The dimensions that get glyphs, in the layout's order.
    std::vector<int> ids() const;
    void position(int id, float& x, float& y) const;
    bool isLabelVisible(int id) const;
    float depth(int id) const;
    void size(int id, float& halfWidth, float& halfHeight) const;
    // The dimension's place, size and depth.
    void place(int id, GlyphQuad& quad) const;

private:
    GlyphLayout* layout_ = nullptr; // not owned
};

// A dimension's pixel glyph.
class GlyphNode : public GlyphNodeBase {
public:
    GlyphQuad quad;
};

// A dimension's class-histogram glyph.
class HistogramGlyphNode : public HistogramGlyphNodeBase {
public:
    GlyphQuad quad;
};

// A glyph laid over a dimension glyph without a frame (the mask glyph); only the VaR display
// draws it.
class PlainGlyphNode : public SceneNode {
public:
    void accept(Display& display) override;
    GlyphQuad quad;
};
