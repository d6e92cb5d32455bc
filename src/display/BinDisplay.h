#pragma once

#include "display/BinLayout.h"
#include "display/CanvasTextureKeys.h"
#include "display/Display.h"

#include <memory>
#include <utility>

class BinLimitNotice;

// The bin display (display id 112): the dataset by dimensional stacking. The bins of the
// current dimensions form a nested grid of the unit square (even-numbered dimensions along x,
// odd-numbered ones along y); every occupied bin shows a glyph in its cell, and the grid
// lines, thicker for the outer levels, are drawn over the glyphs. Glyph textures are cached
// per canvas and bin until the dataset or the current dimensions change. A selection with too
// many bins to stack draws no glyph and is reported once, after the paint. No mouse input.
class BinDisplay : public Display {
public:
    // The layout's random source gives every bin its depth.
    explicit BinDisplay(GlyphLayout::RandomSource random = nullptr);
    ~BinDisplay() override;

    BinLayout& layout() { return layout_; }
    GlyphLayout* glyphLayout() override { return &layout_; }
    int hitTest(float x, float y) { return layout_.hitTest(x, y); }

    void mouseDown(Canvas*, int, Point2d) override {}
    void mouseUp(Canvas*, int, Point2d) override {}
    void mouseDoubleClick(Canvas*, int, Point2d) override {}
    void mouseMove(Canvas*, Point2d) override {}

    // Another dataset: a refused selection is reported again.
    void datasetReset() override;
    // Every canvas draws the new selection, with glyphs made anew.
    void dimensionsChanged() override;

    void beginFrame() override;
    void beginLayer(const Layer& layer) override;
    // After the bins, tells the user, once the paint is over, when the selection has too
    // many bins.
    void endLayer(const Layer& layer) override;
    void visitBinGlyph(BinGlyphNodeBase& node) override;
    void visitStructure(StructureNode& node) override;

    std::unique_ptr<BinBuilderBase> createBinBuilder(DisplayData* data) override;
    std::unique_ptr<LayoutBuilderBase> createLayoutBuilder() override;

private:
    // Dataset revision and the count of changes of the current dimensions.
    using GlyphKey = std::pair<unsigned, int>;

    BinLayout layout_;
    int dimensionChanges_ = 0;
    CanvasTextureKeys<GlyphKey> glyphKeys_{TextureLayer::BinGlyphs};
    // Shared with the calls waiting for the end of a paint, which may outlive the display.
    std::shared_ptr<BinLimitNotice> notice_;
};
