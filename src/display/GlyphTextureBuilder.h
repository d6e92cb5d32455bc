#pragma once

#include "basic/DimensionSet.h"
#include "display/GlyphTexelBuilder.h"
#include "display/NodeBuilder.h"
#include "display/Texture.h"
#include "display/VarLayoutPass.h"

#include <memory>

class Canvas;
class DisplayData;
class ItemBlock;
class VarDisplay;
class VarLayout;
struct GlyphQuad;

// Makes the VaR display's dimension glyphs of one frame: one glyph node per dimension of the
// layout, from the texture the canvas has cached for it or, for the others, from a texture
// built from the dimension's column (pixel, binary, density or scatter glyph by the block's
// position mode and the dimension's type). A column with highlight flags also gives the mask
// glyph's texture, once. The glyphs drawn are the only ones that can be hit.
class GlyphTextureBuilder : public GlyphBuilderBase {
public:
    // The key of the mask glyph's texture among the VaR glyph textures.
    static constexpr int kMaskId = -1;

    GlyphTextureBuilder(VarDisplay& display, DisplayData* dataManager);
    ~GlyphTextureBuilder() override;

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromId(SceneNode& node, int id) override;
    void fillFromItem(SceneNode& node, ItemBlock& block) override;

protected:
    // Lists the layout's dimensions as cached under the mask's key (true) or under their own.
    GlyphTextureBuilder(VarDisplay& display, DisplayData* dataManager, bool maskKeyed);

    // The mask glyph's texture: the cached one, or one built from the block's highlight flags;
    // no texture when there is neither.
    TextureRecord maskTexture(const ItemBlock& block);
    // The dimension's place, size and depth, when the layout pass gave a layout.
    void place(int id, GlyphQuad& quad) const;
    Canvas& canvas() const { return *canvas_; }

private:
    // The texels of the block's glyph.
    const GlyphTexels& glyphTexels(const ItemBlock& block);

    std::unique_ptr<DimensionSet> fetched_ = std::make_unique<DimensionSet>();
    VarLayoutPass pass_;
    Canvas* canvas_;
    VarLayout& layout_;
    GlyphTexelBuilder texels_;
    const RankMap* itemSelection_;
    // The item selection's items, which the pixel and plotted glyphs show alone.
    ItemFlags keptItems_;
};

// Makes the mask glyphs laid just in front of the dimension glyphs, all with the one mask
// texture; a column without highlight flags gives no mask. The visible set is left alone.
class MaskGlyphBuilder : public GlyphTextureBuilder {
public:
    MaskGlyphBuilder(VarDisplay& display, DisplayData* dataManager);

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromId(SceneNode& node, int id) override;
    void fillFromItem(SceneNode& node, ItemBlock& block) override;

private:
    void placeInFront(int id, GlyphQuad& quad) const;
};
