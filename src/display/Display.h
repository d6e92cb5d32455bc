#pragma once

// The files of src/display, by group (each display's group is also a section of CMakeLists.txt):
// - Framework: Display (this file) and DisplayInterface, Layer, SceneNodes, NodeBuilder,
//   BuildIterator, GlyphLayout; ModeManager, which owns the displays and routes the canvas's
//   input, DisplayMode (the display ids), Displays (the registry) and WindowLinks (the windows
//   the displays call).
// - What displays draw on: Canvas, Painter and Texture, which the OpenGL canvas implements
//   (src/interface/grcanvas), with Mipmaps and GlyphAtlasPacking, the texels it uploads.
// - Colouring: ColorScheme, ColorMap, ColorTableFile, TransferFunction.
// - Glyphs shared by the image and bin displays: GlyphBox, GlyphFrame, GlyphPaint.
// - VaR display: VarDisplay, VarLayout, VarLayoutPass, VarNodes, VarPositionsBuilder,
//   VarGlyphIds, VarLabelBuilder, LabelPlacement; its glyph textures GlyphTexels,
//   GlyphTexelBuilder, GlyphTextureBuilder, PixelArrangement; its class histograms
//   HistogramGlyphBuilder, HistogramTexels, TextureLimitNotice.
// - Image display: ImageDisplay, ImageLayout, ImageRows, ImageBuilders, ImageNode, ImageReader,
//   MissingImages, Thumbnail.
// - Parallel-coordinates display: ParallelCoordinatesDisplay, ParallelCoordinatesBuilders,
//   AxesNode, PolylineNode.
// - Bin display: BinDisplay, BinLayout, BinBuilders, BinGlyphNode, GridNode.
// - Primitive display: PrimitiveDisplay, Primitives, QuadricSlices.

#include "display/DisplayInterface.h"
#include "display/NodeBuilder.h"
#include "display/RevisionWatch.h"
#include "display/SceneNodes.h"

#include <memory>

class DisplayData;
class Layer;

// The base of the displays: a visitor with one drawing operation per node kind and one builder
// factory per kind of layer. Its draw loop begins the frame and, while a dataset is open,
// draws every visible layer in order: the layer's builder, the data manager's source for the
// layer's type and request, and a build iterator whose nodes call back into the drawing
// operation of their kind. Every base operation draws nothing and every factory returns null,
// except as said.
class Display : public DisplayInterface {
public:
    void draw(Canvas* canvas) final;

    // y down, the display projection, the background of colour slot 0, cleared.
    virtual void beginFrame();
    virtual void beginLayer(const Layer&) {}
    virtual void endLayer(const Layer&) {}

    virtual void visitItem(ItemNode&) {}
    virtual void visitGlyph(GlyphNodeBase&) {}
    virtual void visitHistogramGlyph(HistogramGlyphNodeBase&) {}
    virtual void visitBinGlyph(BinGlyphNodeBase&) {}
    virtual void visitStructure(StructureNode&) {}
    virtual void visitSegment(SegmentNode&) {}
    // The label in opaque white.
    virtual void visitLabel(LabelNode& label);

    // One factory per kind of builder; each builder reads the records of its kind of layer.
    // Item and cluster rows (layers 2, 22, 5, 6).
    virtual std::unique_ptr<ItemBuilderBase> createItemBuilder(DisplayData*, RowSource,
                                                               RowVariant) {
        return nullptr;
    }
    virtual std::unique_ptr<BinBuilderBase> createBinBuilder(DisplayData*) { return nullptr; }
    virtual std::unique_ptr<LayoutBuilderBase> createLayoutBuilder() { return nullptr; }
    virtual std::unique_ptr<GlyphBuilderBase> createGlyphBuilder(DisplayData*) { return nullptr; }
    virtual std::unique_ptr<GlyphBuilderBase> createMaskBuilder(DisplayData*) { return nullptr; }
    virtual std::unique_ptr<LabelBuilderBase> createLabelBuilder(DisplayData*) { return nullptr; }
    virtual std::unique_ptr<LabelBuilderBase> createTickLabelBuilder(DisplayData*) {
        return nullptr;
    }
    virtual std::unique_ptr<LabelBuilderBase> createSegmentBuilder(DisplayData*) { return nullptr; }
    virtual std::unique_ptr<HistogramBuilderBase> createHistogramBuilder(DisplayData*) {
        return nullptr;
    }

    virtual int bandMode() const { return 0; }
    bool bandsEnabled() const { return bandsEnabled_; }
    // True when the value changed.
    bool setBandsEnabled(bool on);

private:
    void drawLayer(const Layer& layer, DisplayData& dataManager);
    // A frame after a change of the item selection resets the layouts first.
    void followItemSelection(const DisplayData& dataManager);

    bool bandsEnabled_ = true;
    RevisionWatch itemSelection_;
};
