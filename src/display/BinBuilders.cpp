/*
 * Builds the bin display's scene nodes. GridBuilder points the one GridNode of the layout layer at
 * the shared layout, and BinGlyphBuilder fills a BinGlyphNode per bin record. At construction
 * BinGlyphBuilder runs a layout pass of its own and keeps that pass's first node as the grid in
 * which glyphs are placed. Glyph textures are looked up in the canvas cache by bin index. A miss
 * fills texels_, whose size is fixed by the first occupied bin, and hands them to the canvas.
 */
#include "display/BinBuilders.h"

#include "basic/BinRecord.h"
#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/LayoutRecord.h"
#include "display/BinDisplay.h"
#include "display/BinGlyphNode.h"
#include "display/BuildIterator.h"
#include "display/Canvas.h"
#include "display/ColorScheme.h"
#include "display/GridNode.h"
#include "display/Texture.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

#include <algorithm>

namespace {

constexpr int kValueColors = 10; // colour slots BinValues + 0 .. 9
// Between neighbouring glyphs.
constexpr float kGlyphGap = 0.002f;
// The darkest green, for the emptiest bin; ten times the average bin load shows full green.
constexpr float kLeastGreen = 0.3f;
constexpr float kLoadPerAverage = 0.1f;

} // namespace

// Whether the grid is wanted follows the layout's reload request at the moment the builder is
// made.
GridBuilder::GridBuilder(GlyphLayout& layout) : layout_(layout) {
    setWantGrid(layout.reloadRequested());
}

std::unique_ptr<SceneNode> GridBuilder::createNode() {
    return std::make_unique<GridNode>();
}

void GridBuilder::fillFromItem(SceneNode& node, LayoutRecord& record) {
    auto& grid = static_cast<GridNode&>(node);
    grid.setDimensions(record.dimensions());
    // The filter is set on the shared layout, and visitBinGlyph reads it when drawing.
    layout_.setFilter(record.extraMap());
    grid.setLayout(&layout_);
}

// grid_ is the pass's first node, null when the pass is done at once; a null grid makes every
// glyph empty in fillFromItem.
BinGlyphBuilder::BinGlyphBuilder(BinDisplay& display, DisplayData& data, ValueColumns columns)
    : gridBuilder_(std::make_unique<GridBuilder>(display.layout())),
      gridSource_(data.createSource(LayerType::Layout, &gridBuilder_->request())),
      gridPass_(std::make_unique<BuildIterator>(gridBuilder_.get(), gridSource_.get())),
      grid_(static_cast<GridNode*>(gridPass_->nextNode())), scheme_(display.colorScheme()),
      canvas_(display.currentCanvas()) {
    setColumns(columns);
}

BinGlyphBuilder::~BinGlyphBuilder() = default;

std::unique_ptr<SceneNode> BinGlyphBuilder::createNode() {
    return std::make_unique<BinGlyphNode>();
}

// For example, coordinate 7 of 25 bins gives 7 × 10 / 25 = 2, while coordinate 7 of 8 bins stays
// 7. The product is widened so that large coordinates do not overflow.
int BinGlyphBuilder::valueColorOffset(int coordinate, int binCount) {
    if (binCount <= kValueColors)
        return std::clamp(coordinate, 0, kValueColors - 1);
    return std::clamp(
        static_cast<int>(static_cast<long long>(coordinate) * kValueColors / binCount), 0,
        kValueColors - 1);
}

void BinGlyphBuilder::fillFromItem(SceneNode& node, BinRecord& bin) {
    auto& glyph = static_cast<BinGlyphNode&>(node);
    glyph.setBinId(bin.binIndex);
    // An empty glyph returns before any texture or placement is set, and the display skips it.
    glyph.setEmpty(bin.itemsInBin == 0 || !grid_ || !canvas_ || !scheme_);
    if (glyph.isEmpty())
        return;
    // The texture layout is fixed once per builder from the first occupied bin, so each later
    // bin's texture uses that bin's dimension count.
    if (!prepared_)
        prepareTexture(bin);
    findOrMakeTexture(glyph, bin);
    const GridNode::Cell cell = grid_->stackedPosition(bin.coordinates);
    glyph.setX(cell.x);
    glyph.setY(cell.y);
    glyph.setDepth(grid_->depth(bin.binIndex));
    // The gap leaves space between neighbouring glyphs; the clamp keeps cells smaller than the gap
    // at zero size.
    glyph.setHalfWidth(std::max(cell.halfWidth - kGlyphGap, 0.0f));
    glyph.setHalfHeight(std::max(cell.halfHeight - kGlyphGap, 0.0f));
}

void BinGlyphBuilder::findOrMakeTexture(BinGlyphNode& glyph, const BinRecord& bin) {
    TextureRecord texture;
    // On a hit the canvas fills the record; on a miss the texture is built and its size taken from
    // this builder.
    if (!canvas_->findImageTexture(TextureLayer::BinGlyphs, bin.binIndex, texture)) {
        buildTexture(bin);
        texture.name = canvas_->createImageTexture(TextureLayer::BinGlyphs, bin.binIndex,
                                                   textureWidth_, textureHeight_, texels_.data());
        texture.textureWidth = textureWidth_;
        texture.textureHeight = textureHeight_;
    }
    glyph.setTexture(texture.name);
    glyph.setTextureSize(texture.textureWidth, texture.textureHeight);
}

// The squares lie in a grid of `rows_` by `columns_` cells, as near to a square as the
// dimension count allows, read row by row.
void BinGlyphBuilder::prepareTexture(const BinRecord& bin) {
    prepared_ = true;
    dimensionCount_ = static_cast<int>(bin.coordinates.size());
    rows_ = 1;
    // rows_ is the smallest r with r × r ≥ dimensionCount_. For example, 5 dimensions give 3 rows
    // and (5 + 2) / 3 = 2 columns, so the texture is 20 texels wide and 30 tall.
    while (rows_ * rows_ < dimensionCount_)
        ++rows_;
    columns_ = (dimensionCount_ + rows_ - 1) / rows_;
    textureWidth_ = columns_ * kCellTexels;
    textureHeight_ = rows_ * kCellTexels;
    texels_.assign(static_cast<size_t>(textureWidth_) * textureHeight_ * 4, 0.0f);
    averageItems_ = static_cast<float>(bin.totalItems) / static_cast<float>(bin.nonEmptyBinCount);
}

// Texels hold one minus the colour they show.
void BinGlyphBuilder::buildTexture(const BinRecord& bin) {
    // For example, 5 items at an average of 2 give load 0.25 and green 0.3 + 0.7 × 0.25 = 0.475;
    // 20 or more items at that average reach full green.
    const float load =
        std::min(1.0f, static_cast<float>(bin.itemsInBin) / averageItems_ * kLoadPerAverage);
    const float green = kLeastGreen + (1.0f - kLeastGreen) * load;
    // The background square is as large as the longer side, so the clipping in fillTexels makes it
    // cover the whole texture.
    fillTexels(0, 0, std::max(textureWidth_, textureHeight_), 0.0f, green, 0.0f);
    for (int i = 0; i < dimensionCount_; ++i) {
        // Without a dimension set, 10 bins are assumed, so the coordinate itself, clamped to 0..9,
        // picks the colour.
        const int binCount = bin.dimensions ? bin.dimensions->at(i)->binCount() : kValueColors;
        const Color color =
            scheme_->color(ColorScheme::BinValues, valueColorOffset(bin.coordinates[i], binCount));
        // Square i sits in row i / columns_ and column i % columns_, inset by the margin. For
        // example, i = 3 with 2 columns starts at texel (13, 13) and is 4 texels wide.
        fillTexels((i / columns_) * kCellTexels + kMarginTexels,
                   (i % columns_) * kCellTexels + kMarginTexels, kSquareTexels, color.r, color.g,
                   color.b);
    }
}

// The square of `size` texels from (row, column), cut at the texture's edges.
void BinGlyphBuilder::fillTexels(int row, int column, int size, float red, float green,
                                 float blue) {
    const int lastRow = std::min(row + size, textureHeight_);
    const int lastColumn = std::min(column + size, textureWidth_);
    for (int r = row; r < lastRow; ++r) {
        for (int c = column; c < lastColumn; ++c) {
            // Each texel is four floats, in the RGBA order that createImageTexture reads.
            float* texel = &texels_[(static_cast<size_t>(r) * textureWidth_ + c) * 4];
            texel[0] = 1.0f - red;
            texel[1] = 1.0f - green;
            texel[2] = 1.0f - blue;
            texel[3] = 1.0f;
        }
    }
}
