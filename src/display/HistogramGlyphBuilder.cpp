/*
 * Fills the VaR display's histogram glyph nodes with textures on the current canvas. The
 * constructor runs the layout pass, lists the glyph ids through ListGlyphIds and clears the
 * visible set. fillFromId points a node at a texture the canvas already holds. fillFromItem builds
 * texels from a histogram record, or records a size refusal, and also stores the record's labels
 * in the layout. Each filled glyph is marked visible and placed by the layout node.
 */
#include "display/HistogramGlyphBuilder.h"

#include "basic/HistogramRecord.h"
#include "display/Canvas.h"
#include "display/HistogramTexels.h"
#include "display/TextureLimitNotice.h"
#include "display/VarDisplay.h"
#include "display/VarGlyphIds.h"
#include "display/VarNodes.h"

HistogramGlyphBuilder::HistogramGlyphBuilder(VarDisplay& display, DisplayData* dataManager)
    : pass_(display, dataManager), canvas_(display.currentCanvas()),
      scheme_(*display.colorScheme()), layout_(display.layout()),
      notice_(display.textureLimitNotice()) {
    // counted_ is passed to setDimensions before ListGlyphIds receives the same set.
    setDimensions(counted_.get());
    std::vector<int> ids;
    if (pass_.node() && dataManager && canvas_) {
        display.keepTexturesOf(*canvas_);
        ids = ListGlyphIds(pass_.node()->ids(), *canvas_, TextureLayer::HistogramGlyphs,
                           std::nullopt, *dataManager, *counted_);
    }
    setIdList(std::move(ids));
    layout_.clearVisible();
}

HistogramGlyphBuilder::~HistogramGlyphBuilder() = default;

std::unique_ptr<SceneNode> HistogramGlyphBuilder::createNode() {
    return std::make_unique<HistogramGlyphNode>();
}

void HistogramGlyphBuilder::fillFromId(SceneNode& node, int id) {
    layout_.markVisible(id);
    GlyphQuad& quad = static_cast<HistogramGlyphNode&>(node).quad;
    TextureRecord cached;
    canvas_->findImageTexture(TextureLayer::HistogramGlyphs, id, cached);
    quad.texture = cached.name;
    quad.textureWidth = cached.textureWidth;
    quad.textureHeight = cached.textureHeight;
    place(id, quad);
}

void HistogramGlyphBuilder::fillFromItem(SceneNode& node, HistogramRecord& record) {
    const int id = record.dimensionId();
    layout_.markVisible(id);
    GlyphQuad& quad = static_cast<HistogramGlyphNode&>(node).quad;
    const HistogramTexels::Size size = HistogramTexels::sizeFor(record.binCount());
    const int limit = canvas_->maxTextureSize(); // 0 while the canvas can draw nothing
    // A limit of 0 skips the check and builds the texels anyway. When either side of the texture
    // exceeds a positive limit, the notice is told and the texture is created from no texel data
    // instead.
    if (limit > 0 && (size.width > limit || size.height > limit)) {
        // The canvas keeps the refusal, so the histogram is not counted again on every frame.
        notice_.refused(record.binCount(), size.height, limit);
        quad.texture = canvas_->createByteImageTexture(TextureLayer::HistogramGlyphs, id,
                                                       size.width, size.height, nullptr);
    } else {
        HistogramTexels::build(record.binCount(), record.counts(), record.largestCount(), scheme_,
                               texels_);
        quad.texture = canvas_->createByteImageTexture(
            TextureLayer::HistogramGlyphs, id, texels_.width, texels_.height, texels_.data());
    }
    // The quad's texture size comes from sizeFor in both branches, so a refused histogram keeps
    // its full size in the layout.
    quad.textureWidth = size.width;
    quad.textureHeight = size.height;
    place(id, quad);
    // A record without labels clears this dimension's names by passing an empty map.
    layout_.setHistogramNames(record.labels() ? *record.labels() : ItemLabelMap(), id);
}

void HistogramGlyphBuilder::place(int id, GlyphQuad& quad) const {
    if (const VarLayoutNode* node = pass_.node())
        node->place(id, quad);
}
