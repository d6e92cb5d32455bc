#pragma once

#include "display/BlankViewNotice.h"
#include "display/CanvasTextureKeys.h"
#include "display/Display.h"
#include "display/LabelPlacement.h"
#include "display/RevisionWatch.h"
#include "display/VarLayout.h"

#include <memory>
#include <string>
#include <tuple>

class PlainGlyphNode;
class DisplayData;
class QuerySettings;
class TextureLimitNotice;
class WindowLinks;
struct GlyphQuad;

// The Value and Relation display: one glyph per dimension of the current list at its place in
// the dimension layout, each a texture with one texel per item (or a density, scatter or
// class-histogram plot), framed by its state, with the dimension's name above it; the pixel,
// density and scatter glyphs show only the items of the item selection when there is one.
// With the mouse the user picks the sample dimension (left), drags (control), raises (alt) or
// enlarges (shift) a glyph, orders the items by a dimension (middle), keeps the lower (shift)
// or upper half of a dimension's values in every glyph (right; with alt a new selection by
// them), and opens the videos behind a class histogram (left double click).
class VarDisplay : public Display {
public:
    // The layout's source of random positions and depths; UnitRandom by default.
    explicit VarDisplay(GlyphLayout::RandomSource random = nullptr);

    VarLayout& layout() { return layout_; }
    GlyphLayout* glyphLayout() override { return &layout_; }
    // The dimension id of the front-most glyph drawn in the last frame under the point, or -1.
    int hitTest(float x, float y) { return layout_.hitTest(x, y); }
    // Before a builder looks for cached glyphs: the canvas drops the glyph and class-histogram
    // textures made from data, settings or a style that have moved since.
    void keepTexturesOf(Canvas& canvas);
    // The glyph and class-histogram textures: the next frame makes them again.
    static void dropGlyphTextures(Canvas& canvas);
    void dropRemakableTextures(Canvas& canvas) override { dropGlyphTextures(canvas); }
    // The mask glyph: the textured quad alone.
    void drawPlainGlyph(PlainGlyphNode& node);
    TextureLimitNotice& textureLimitNotice() { return *textureLimitNotice_; }

    void mouseDown(Canvas* canvas, int button, Point2d world) override;
    void mouseUp(Canvas* canvas, int button, Point2d world) override;
    void mouseDoubleClick(Canvas* canvas, int button, Point2d world) override;
    void mouseMove(Canvas* canvas, Point2d world) override;
    // Another dataset: positions, depths, selection and the histograms' item names go, which
    // belonged to the old one.
    void datasetReset() override;
    void dimensionsChanged() override { layout_.requestReload(); }
    void resetLayouts() override;

    void beginFrame() override;
    void beginLayer(const Layer& layer) override;
    // Tells the user, once the paint is over, why nothing was drawn: no dimension selected for
    // a layout of the selected ones, or no time dimension for the class histograms; and of a
    // histogram too tall for the canvas's textures.
    void endLayer(const Layer& layer) override;
    void visitGlyph(GlyphNodeBase& node) override;
    void visitHistogramGlyph(HistogramGlyphNodeBase& node) override;
    // A name label centred above its glyph, inside the canvas and clear of the labels drawn
    // before it where the room allows; none where labels crowd too much to be read.
    void visitLabel(LabelNode& label) override;

    std::unique_ptr<LayoutBuilderBase> createLayoutBuilder() override;
    std::unique_ptr<GlyphBuilderBase> createGlyphBuilder(DisplayData* dataManager) override;
    std::unique_ptr<GlyphBuilderBase> createMaskBuilder(DisplayData* dataManager) override;
    std::unique_ptr<LabelBuilderBase> createLabelBuilder(DisplayData* dataManager) override;
    std::unique_ptr<HistogramBuilderBase> createHistogramBuilder(DisplayData* dataManager) override;

private:
    enum class Interaction { Idle, Dragging };

    // The layers that the view's glyph style, label mode and mask ask for, in drawing order.
    void arrangeLayers(const VarViewState& view, const QuerySettings& settings);
    void followDimensionSelection(const DisplayData& data);
    void drawQuad(const GlyphQuad& quad, bool framed);
    // Empty when the id names no dimension.
    std::string dimensionName(int id) const;
    WindowLinks* windowLinks() const;
    void releaseRight(Canvas* canvas, int id, bool selectByValue);
    void openVideoWall(int id);

    // Dataset, items and item selection revisions and the pixel arrangement.
    using GlyphKey = std::tuple<unsigned, unsigned, unsigned, PixelStyle>;
    // Dataset and items revisions and the time dimension.
    using HistogramKey = std::tuple<unsigned, unsigned, int>;

    VarLayout layout_;
    CanvasTextureKeys<GlyphKey> glyphKeys_{TextureLayer::VarGlyphs};
    CanvasTextureKeys<HistogramKey> histogramKeys_{TextureLayer::HistogramGlyphs};
    Interaction interaction_ = Interaction::Idle;
    int draggedId_ = -1;
    RevisionWatch dimensionSelection_;
    // Shared with the calls waiting for the end of a paint, which may outlive the display.
    std::shared_ptr<TextureLimitNotice> textureLimitNotice_;
    BlankViewNotice blankNotice_;
    LabelPlacement labelPlacement_;
    bool glyphsBatched_ = false; // the glyphs of this frame are drawn in one batch
};
