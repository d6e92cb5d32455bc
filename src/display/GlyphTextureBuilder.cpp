/*
 * Fills the VaR display's glyph nodes of one frame with textures on the current canvas. The
 * constructor runs the layout pass and builds the id list through ListGlyphIds. fillFromId points
 * a node at a texture the canvas already holds, and fillFromItem builds texels from an item block
 * with GlyphTexelBuilder and uploads them. glyphTexels chooses a scatter, density, binary or pixel
 * glyph by the block's position mode and the dimension's type. MaskGlyphBuilder goes through the
 * same constructor with the mask key and shares the single texture stored under kMaskId, which it
 * lays slightly in front.
 */
#include "display/GlyphTextureBuilder.h"

#include "basic/Dimension.h"
#include "basic/ItemBlock.h"
#include "display/Canvas.h"
#include "display/ColorScheme.h"
#include "display/VarDisplay.h"
#include "display/VarGlyphIds.h"
#include "display/VarNodes.h"
#include "manager/DisplayData.h"

namespace {

void SetTexture(GlyphQuad& quad, const TextureRecord& texture) {
    quad.texture = texture.name;
    quad.textureWidth = texture.textureWidth;
    quad.textureHeight = texture.textureHeight;
}

// An XY block that lacks either coordinate column fails this test and also fails IsDensity, so it
// falls through to the binary or pixel glyph.
bool IsScatter(const ItemBlock& block) {
    return block.positionMode() == ItemBlock::XYPositions && block.x() && block.y();
}

bool IsDensity(const ItemBlock& block) {
    return block.positionMode() == ItemBlock::OnePosition && block.positions();
}

// A glyph that plots the items by their places rather than arranging them as pixels.
bool IsPlotted(const ItemBlock& block) {
    return IsScatter(block) || IsDensity(block);
}

} // namespace

GlyphTextureBuilder::GlyphTextureBuilder(VarDisplay& display, DisplayData* dataManager)
    : GlyphTextureBuilder(display, dataManager, false) {}

GlyphTextureBuilder::GlyphTextureBuilder(VarDisplay& display, DisplayData* dataManager,
                                         bool maskKeyed)
    : pass_(display, dataManager), canvas_(display.currentCanvas()), layout_(display.layout()),
      texels_(display.layout().pixelLayout(), display.colorScheme()->map(ColorScheme::Palette, 0)),
      itemSelection_(dataManager ? dataManager->itemSelection() : nullptr),
      keptItems_(itemSelection_) {
    // fetched_ is declared before every other member, so it exists here. The same set is handed to
    // ListGlyphIds, and glyphTexels later searches it for a dimension's type.
    setDimensions(fetched_.get());
    std::vector<int> ids;
    // Without a layout node, a data manager or a canvas, the id list stays empty.
    if (pass_.node() && dataManager && canvas_) {
        display.keepTexturesOf(*canvas_);
        const std::optional<int> sharedKey = maskKeyed ? std::optional<int>(kMaskId) : std::nullopt;
        ids = ListGlyphIds(pass_.node()->ids(), *canvas_, TextureLayer::VarGlyphs, sharedKey,
                           *dataManager, *fetched_);
    }
    setIdList(std::move(ids));
    // Only the dimension-glyph builder resets the visible set, because its fill calls mark each
    // glyph visible again. The mask builder runs over the same layout and must not undo those
    // marks.
    if (!maskKeyed)
        layout_.clearVisible();
}

GlyphTextureBuilder::~GlyphTextureBuilder() = default;

std::unique_ptr<SceneNode> GlyphTextureBuilder::createNode() {
    return std::make_unique<GlyphNode>();
}

// The lookup's result is not checked: when nothing is cached under the id, the quad takes the
// default-constructed record.
void GlyphTextureBuilder::fillFromId(SceneNode& node, int id) {
    layout_.markVisible(id);
    GlyphQuad& quad = static_cast<GlyphNode&>(node).quad;
    TextureRecord cached;
    canvas_->findImageTexture(TextureLayer::VarGlyphs, id, cached);
    SetTexture(quad, cached);
    place(id, quad);
}

void GlyphTextureBuilder::fillFromItem(SceneNode& node, ItemBlock& block) {
    const int id = block.dimensionId();
    layout_.markVisible(id);
    GlyphQuad& quad = static_cast<GlyphNode&>(node).quad;
    const GlyphTexels& texels = glyphTexels(block);
    const TextureHandle name = canvas_->createByteImageTexture(
        TextureLayer::VarGlyphs, id, texels.width, texels.height, texels.data());
    SetTexture(quad, TextureRecord{name, texels.width, texels.height, texels.width, texels.height});
    // The mask of the pixel glyphs is made once a frame, after the glyph: it reuses the glyph's
    // arrangement. Plotted glyphs carry their mask in their own cells.
    if (block.highlighted() && !IsPlotted(block)) {
        maskTexture(block);
        // After this call the block reports no highlight flags, so later calls on it see no mask
        // to build.
        block.setHighlighted(false);
    }
    place(id, quad);
}

// The scatter test comes before the density test, and only a block that is neither reaches the
// dimension lookup. A binary dimension with positions is therefore still plotted. The returned
// texels live in texels_ until the next build of the same kind, so they must be uploaded before
// the next block is built.
const GlyphTexels& GlyphTextureBuilder::glyphTexels(const ItemBlock& block) {
    const int n = block.count();
    const float* mask = block.highlighted() ? block.highlight() : nullptr;
    // With an empty item selection, KeptItems drops the ids and keeps every item.
    const KeptItems kept(block.itemIds(), keptItems_);
    if (IsScatter(block)) {
        const GlyphTexels& texels =
            texels_.scatterGlyph(n, block.values(), block.x(), block.y(), kept);
        // The mask is blended over the cells just built, so it has to follow the scatter build.
        if (mask)
            texels_.maskScatterCells(n, mask, block.x(), block.y(), layout_.maskColor(),
                                     layout_.maskTransparency());
        return texels;
    }
    if (IsDensity(block)) {
        const GlyphTexels& texels =
            texels_.densityGlyph(n, block.values(), block.positions(), kept);
        if (mask)
            texels_.maskDensityCells(n, mask, block.values(), block.positions(),
                                     layout_.maskColor(), layout_.maskTransparency());
        return texels;
    }
    const Dimension* dimension = fetched_->findById(block.dimensionId());
    // A dimension missing from fetched_ is drawn as a pixel glyph. The binary glyph reads the raw
    // item selection rather than the kept items.
    if (dimension && dimension->type() == Dimension::BinaryType)
        return texels_.binaryGlyph(n, block.values(), block.itemIds(), itemSelection_);
    return texels_.pixelGlyph(n, block.values(), kept);
}

// The texture is built only once: if the canvas already holds a texture under kMaskId, that one is
// returned. maskGlyph reuses the arrangement of the most recent pixel glyph for the same item
// count.
TextureRecord GlyphTextureBuilder::maskTexture(const ItemBlock& block) {
    TextureRecord mask;
    if (canvas_->findImageTexture(TextureLayer::VarGlyphs, kMaskId, mask) || !block.highlight())
        return mask;
    const GlyphTexels& texels = texels_.maskGlyph(block.count(), block.highlight(),
                                                  layout_.maskColor(), layout_.maskTransparency());
    const TextureHandle name = canvas_->createByteImageTexture(
        TextureLayer::VarGlyphs, kMaskId, texels.width, texels.height, texels.data());
    return TextureRecord{name, texels.width, texels.height, texels.width, texels.height};
}

// Without a layout node the quad keeps whatever place it had.
void GlyphTextureBuilder::place(int id, GlyphQuad& quad) const {
    if (const VarLayoutNode* node = pass_.node())
        node->place(id, quad);
}

MaskGlyphBuilder::MaskGlyphBuilder(VarDisplay& display, DisplayData* dataManager)
    : GlyphTextureBuilder(display, dataManager, true) {}

std::unique_ptr<SceneNode> MaskGlyphBuilder::createNode() {
    return std::make_unique<PlainGlyphNode>();
}

void MaskGlyphBuilder::fillFromId(SceneNode& node, int id) {
    GlyphQuad& quad = static_cast<PlainGlyphNode&>(node).quad;
    TextureRecord mask;
    canvas().findImageTexture(TextureLayer::VarGlyphs, kMaskId, mask);
    SetTexture(quad, mask);
    placeInFront(id, quad);
}

void MaskGlyphBuilder::fillFromItem(SceneNode& node, ItemBlock& block) {
    GlyphQuad& quad = static_cast<PlainGlyphNode&>(node).quad;
    // A block without highlight flags gets an empty texture record, so no mask is drawn over it.
    SetTexture(quad, block.highlighted() ? maskTexture(block) : TextureRecord());
    placeInFront(block.dimensionId(), quad);
}

void MaskGlyphBuilder::placeInFront(int id, GlyphQuad& quad) const {
    place(id, quad);
    // The small z offset orders the mask in front of the dimension glyph at the same place.
    quad.z += 0.00001f;
}
