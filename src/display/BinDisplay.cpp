/*
 * Paints the bin display. beginFrame keys the canvas's glyph textures by dataset revision and
 * dimension-change count. beginLayer and endLayer wrap the bins layer in one painter batch. The
 * visit methods draw framed glyphs and the grid's lines. The builders share layout_, so the filter
 * GridBuilder sets is the one visitBinGlyph checks. The too-many-bins report waits for the end of
 * the paint through a weak pointer to notice_.
 */
#include "display/BinDisplay.h"

#include "basic/AfterPaint.h"
#include "basic/BinIterator.h"
#include "basic/BinLimitNotice.h"
#include "basic/DimensionSet.h"
#include "display/BinBuilders.h"
#include "display/BinGlyphNode.h"
#include "display/Canvas.h"
#include "display/ColorScheme.h"
#include "display/DisplayMode.h"
#include "display/GlyphPaint.h"
#include "display/GridNode.h"
#include "display/Painter.h"
#include "display/Texture.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

#include <algorithm>

namespace {

constexpr int kMaxGridLevels = 6; // colour slots Axes + 0 .. 5
constexpr float kLevelWidth = 2.0f;
// In front of every bin glyph, whose depths lie in [-1.5, -0.5).
constexpr double kGridDepth = -0.25;

// Whether the bin iterator refuses the data manager's current selection.
bool TooManyBins(const DimensionSet* selection) {
    // A null or empty selection is never reported; a non-empty one counts as refused when its bin
    // total comes out 0.
    return selection && selection->count() > 0 && BinIterator::binTotalOf(*selection) == 0;
}

} // namespace

BinDisplay::BinDisplay(GlyphLayout::RandomSource random)
    : layout_(std::move(random)), notice_(std::make_shared<BinLimitNotice>()) {
    addLayer(LayerType::Bins);
    addLayer(LayerType::Layout);
}

BinDisplay::~BinDisplay() = default;

void BinDisplay::datasetReset() {
    *notice_ = BinLimitNotice();
}

void BinDisplay::dimensionsChanged() {
    // The counter is part of GlyphKey, so the next frame on each canvas sees a different key from
    // the one its textures were kept under.
    ++dimensionChanges_;
    refresh();
}

void BinDisplay::beginFrame() {
    Canvas* canvas = currentCanvas();
    const DisplayData* data = dataManager();
    // Without a data manager the revision part of the key is 0.
    glyphKeys_.keep(*canvas, GlyphKey(data ? data->datasetRevision() : 0, dimensionChanges_));
    BeginGlyphPaint(*canvas, DisplayMode::Bin);
}

// The bins' glyphs and frames never overlap, so they are drawn in one batch.
void BinDisplay::beginLayer(const Layer& layer) {
    Painter& painter = currentCanvas()->painter();
    painter.setBlending(layer.isBlended());
    if (layer.type() == LayerType::Bins)
        painter.beginBatch();
}

// Reads the selection when the call runs: by then the paint's source is gone, and the
// dataset may be too.
void BinDisplay::endLayer(const Layer& layer) {
    if (layer.type() != LayerType::Bins)
        return;
    currentCanvas()->painter().endBatch();
    // The weak pointer makes the call do nothing once the display and its notice are gone; the
    // data manager pointer is only checked for null.
    RunAfterPaint([notice = std::weak_ptr<BinLimitNotice>(notice_), data = dataManager()] {
        const std::shared_ptr<BinLimitNotice> live = notice.lock();
        if (!live || !data)
            return;
        const DimensionSet* selection = data->isEmpty() ? nullptr : data->currentDimensions();
        live->afterRepaint(selection, TooManyBins(selection));
    });
}

void BinDisplay::visitBinGlyph(BinGlyphNodeBase& node) {
    const auto& glyph = static_cast<const BinGlyphNode&>(node);
    const int id = glyph.binId();
    // Filtered-out bins are skipped only while the layout's filter is active.
    if (glyph.isEmpty() || (layout_.filterActive() && !layout_.passesFilter(id)))
        return;
    DrawFramedGlyph(currentCanvas()->painter(), layout_, id, glyph.texture(), glyph.drawX(),
                    glyph.drawY(), glyph.drawHalfWidth(), glyph.drawHalfHeight(), glyph.depth());
}

void BinDisplay::visitStructure(StructureNode& node) {
    const auto& grid = static_cast<const GridNode&>(node);
    const ColorScheme* scheme = colorScheme();
    if (!scheme)
        return;
    Painter& painter = currentCanvas()->painter();
    // At most six levels are drawn, one per Axes colour slot. Level 0 is widest: with 3 levels the
    // widths are 6, 4 and 2.
    const int levels = std::min(grid.levelCount(), kMaxGridLevels);
    for (int k = 0; k < levels; ++k) {
        const GridNode::Lines lines = grid.linePositions(k);
        std::vector<Point2d> endpoints;
        // Each position becomes one segment across the unit square: vertical at x = position, else
        // horizontal at y = position.
        for (float position : lines.positions) {
            if (lines.vertical)
                endpoints.insert(endpoints.end(), {Point2d(position, 0), Point2d(position, 1)});
            else
                endpoints.insert(endpoints.end(), {Point2d(0, position), Point2d(1, position)});
        }
        painter.setColor(scheme->color(ColorScheme::Axes, k));
        painter.setLineWidth(kLevelWidth * static_cast<float>(levels - k));
        painter.drawSegments(endpoints, kGridDepth);
        // The width goes back to 1 so that later drawing with this painter is not left thick.
        painter.setLineWidth(1.0f);
    }
}

std::unique_ptr<BinBuilderBase> BinDisplay::createBinBuilder(DisplayData* data) {
    if (!data)
        return nullptr;
    return std::make_unique<BinGlyphBuilder>(*this, *data, ValueColumns::One);
}

std::unique_ptr<LayoutBuilderBase> BinDisplay::createLayoutBuilder() {
    return std::make_unique<GridBuilder>(layout_);
}
