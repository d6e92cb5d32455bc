/*
 * Runs the VaR display through each frame and each mouse event. beginFrame makes the layout follow
 * the view, sets the layers the view asks for, marks the filter changed when the dimension
 * selection moves, and clears the canvas and its depth buffer. beginLayer and endLayer then set
 * the painter for each layer, bracket large glyph sets in one batch (glyphsBatched_ carries this
 * between the two calls), and report a view with nothing drawn. The visit methods draw the glyph
 * quads with state frames and place the name labels. The mouse handlers share interaction_ and
 * draggedId_, so a drag begun in mouseDown is followed by mouseMove and ended by mouseUp.
 */
#include "display/VarDisplay.h"

#include "basic/AfterPaint.h"
#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/Feedback.h"
#include "basic/PathText.h"
#include "basic/QuerySettings.h"
#include "display/Canvas.h"
#include "display/DisplayMode.h"
#include "display/GlyphTextureBuilder.h"
#include "display/HistogramGlyphBuilder.h"
#include "display/ModeManager.h"
#include "display/Painter.h"
#include "display/TextureLimitNotice.h"
#include "display/VarLabelBuilder.h"
#include "display/VarNodes.h"
#include "display/VarPositionsBuilder.h"
#include "display/WindowLinks.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Right releases keep the lower half of a dimension's values with shift, else the upper half.
constexpr float kLowerHalf[2] = {-1.0f, 0.5f};
// releaseRight reads each array as {low, high}; the two halves meet at 0.5.
constexpr float kUpperHalf[2] = {0.5f, 2.0f};

// Frames lie just in front of their glyph.
constexpr float kFrameLift = 0.00001f;

// From this many glyphs on (a file of very many dimensions), the glyphs and frames are held
// back and drawn together once the layer is over: their textures, which then share pages, are
// all made before any is drawn, rather than each upload waiting for the drawing before it.
constexpr int kBatchedGlyphs = 1024;

// Given to blankNotice_ by endLayer when the filter is active yet the layout holds no item.
constexpr const char* kNoDimensionSelected =
    "The layout of the selected dimensions has nothing to draw: no dimension is selected. "
    "Choose a Sample Dimension in the VaR control frame, or a layout that displays all.";
// Shown by openVideoWall only when no path was listed and no name was refused.
constexpr const char* kNoVideos =
    "This dataset names no videos, so the class histogram has none to play.";
constexpr const char* kNoTimeDimension =
    "The Histogram glyph style has nothing to draw: no date dimension. Choose a Time Dimension "
    "in the VaR control frame, or another glyph style.";

} // namespace

// textureLimitNotice_ is made shared here so that endLayer can hand out weak references to it; the
// two starting layers stay until arrangeLayers sees a view that wants others.
VarDisplay::VarDisplay(GlyphLayout::RandomSource random)
    : layout_(std::move(random)), textureLimitNotice_(std::make_shared<TextureLimitNotice>()) {
    addLayer(LayerType::DimensionGlyphs);
    addLayer(LayerType::DimensionLabels);
}

void VarDisplay::datasetReset() {
    layout_.reset();
    layout_.clearHistogramNames();
    // The notices are reset too, so a message about the old dataset is not carried over.
    textureLimitNotice_->reset();
    blankNotice_.reset();
}

void VarDisplay::resetLayouts() {
    // Only the filter is marked changed; positions, depths and selection stay, unlike in
    // datasetReset.
    layout_.markFilterChanged();
}

// The glyphs show the items of the sample in their order and places, the item selection (on
// binary dimensions) and the pixel arrangement; the class histograms count the sample's items
// by the time dimension. Taken after the layout pass, which may move the settings.
void VarDisplay::keepTexturesOf(Canvas& canvas) {
    const DisplayData* data = dataManager();
    // Without data the keys are not passed to the canvas, so every cached texture stays.
    if (!data)
        return;
    const QuerySettings& settings = *data->querySettings();
    // If the items revision moves, say from 3 to 4, the key differs and the canvas drops the glyph
    // textures kept under the old key.
    glyphKeys_.keep(canvas, GlyphKey(data->datasetRevision(), settings.itemsRevision(),
                                     data->itemSelectionRevision(), layout_.pixelLayout()));
    // This key leaves out the item selection and the pixel arrangement, so selecting items or
    // changing the pixel style keeps the histogram textures.
    histogramKeys_.keep(canvas, HistogramKey(data->datasetRevision(), settings.itemsRevision(),
                                             settings.timeDimension()));
}

void VarDisplay::dropGlyphTextures(Canvas& canvas) {
    canvas.clearImageTextures(TextureLayer::VarGlyphs);
    canvas.clearImageTextures(TextureLayer::HistogramGlyphs);
}

WindowLinks* VarDisplay::windowLinks() const {
    // Null when the display has no manager; callers then skip the cross-window action.
    return manager() ? manager()->windowLinks() : nullptr;
}

std::string VarDisplay::dimensionName(int id) const {
    // Each step may find nothing, and any miss gives the empty name that mouseDown tests before
    // using it.
    const DimensionSet* dimensions = dataManager() ? dataManager()->dimensions() : nullptr;
    const Dimension* dimension = dimensions ? dimensions->findById(id) : nullptr;
    return dimension ? dimension->name() : std::string();
}

// The glyph layer of the style, the mask layer over the pixel glyphs while a mask is in force
// (the plotted glyphs carry their mask in their cells and the class histograms show none), and
// the labels last unless they are hidden.
void VarDisplay::arrangeLayers(const VarViewState& view, const QuerySettings& settings) {
    const bool histogram = view.glyphStyle() == VarGlyphStyle::Histogram;
    std::vector<LayerType> wanted{histogram ? LayerType::ClassHistograms
                                            : LayerType::DimensionGlyphs};
    // Only this mask-flag, no-layout case adds the mask layer, and never with the histogram style.
    if (!histogram && settings.usesMaskFlags() && settings.layoutMode() == QuerySettings::NoLayout)
        wanted.push_back(LayerType::DimensionMasks);
    if (view.labelMode() != LabelMode::Hidden)
        wanted.push_back(LayerType::DimensionLabels);
    // A pixel style with labels shown and no mask wants {DimensionGlyphs, DimensionLabels}, the
    // constructor's order, so an unchanged view returns here without rebuilding the layers.
    const std::vector<Layer>& now = layers();
    if (std::equal(now.begin(), now.end(), wanted.begin(), wanted.end(),
                   [](const Layer& layer, LayerType type) { return layer.type() == type; }))
        return;
    // All four types are removed before the wanted ones are added, so the new layers come in
    // exactly the wanted order.
    for (LayerType type : {LayerType::DimensionGlyphs, LayerType::ClassHistograms,
                           LayerType::DimensionMasks, LayerType::DimensionLabels})
        removeLayer(type);
    for (LayerType type : wanted)
        addLayer(type);
}

// A new selection of dimensions is raised in front, and placed again in the layouts that
// place the selected dimensions alone.
void VarDisplay::followDimensionSelection(const DisplayData& data) {
    // Both revisions go to the watch, so a new dataset also counts as a move.
    if (dimensionSelection_.movedWithin(data.datasetRevision(), data.dimensionSelectionRevision()))
        layout_.markFilterChanged();
}

void VarDisplay::beginFrame() {
    // Without data the layout and layers stay as they were, but the canvas is still cleared below.
    if (const DisplayData* data = dataManager()) {
        layout_.follow(data->varView());
        arrangeLayers(data->varView(), *data->querySettings());
        followDimensionSelection(*data);
    }
    Canvas* canvas = currentCanvas();
    canvas->setProjectionMode(DisplayMode::Var);
    // visitLabel depends on this y-down setting when it turns label angles.
    canvas->setYDown();
    canvas->setDisplayProjection();
    canvas->setBackgroundColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    canvas->clear();
    // Depth testing with a cleared buffer lets each glyph's z decide which lies in front.
    canvas->painter().setDepthTest(true);
    canvas->painter().clearDepthBuffer();
}

void VarDisplay::beginLayer(const Layer& layer) {
    Painter& painter = currentCanvas()->painter();
    switch (layer.type()) {
    case LayerType::DimensionGlyphs: {
        painter.setDepthTest(true);
        painter.clearDepthBuffer();
        painter.setBlending(true);
        // Counted by the dimensions: the layout may place the glyphs only in this layer.
        const DisplayData* data = dataManager();
        const DimensionSet* current = data ? data->currentDimensions() : nullptr;
        // With 1024 current dimensions or more the layer is batched; with 1023 each glyph is drawn
        // as it is visited.
        glyphsBatched_ = current && current->count() >= kBatchedGlyphs;
        if (glyphsBatched_)
            painter.beginBatch();
        break;
    }
    case LayerType::ClassHistograms: // their gaps are transparent
        painter.setBlending(true);
        break;
    case LayerType::DimensionMasks: // just in front of their glyphs, see-through
        painter.setDepthTest(true);
        painter.setBlending(true);
        break;
    case LayerType::DimensionLabels: { // over every glyph
        // Labels ignore depth, so each is drawn over every glyph whatever its z.
        painter.setDepthTest(false);
        const Point2d window = currentCanvas()->windowSize();
        // The placement gets this frame's window size before any label of the layer is visited.
        labelPlacement_.start(window.x, window.y);
        break;
    }
    default:
        break;
    }
}

void VarDisplay::endLayer(const Layer& layer) {
    if (layer.type() == LayerType::DimensionGlyphs) {
        // Every batch opened in beginLayer is closed here and the flag cleared, so the next frame
        // decides again.
        if (glyphsBatched_)
            currentCanvas()->painter().endBatch();
        glyphsBatched_ = false;
        if (layout_.filterActive() && layout_.itemCount() == 0)
            blankNotice_.nothingDrawn(kNoDimensionSelected);
        else
            blankNotice_.drawn();
    }
    // Every layer other than the class histograms ends here; the glyph layer has already been
    // handled above.
    if (layer.type() != LayerType::ClassHistograms)
        return;
    const DisplayData* data = dataManager();
    // Without data the histograms count as drawn, and no notice is raised.
    if (data && !data->dimensionById(data->querySettings()->timeDimension()))
        blankNotice_.nothingDrawn(kNoTimeDimension);
    else
        blankNotice_.drawn();
    // The closure holds only a weak reference: if every owner has released the notice before the
    // paint ends, lock gives null and nothing runs.
    RunAfterPaint([notice = std::weak_ptr<TextureLimitNotice>(textureLimitNotice_)] {
        if (const std::shared_ptr<TextureLimitNotice> live = notice.lock())
            live->afterPaint();
    });
}

void VarDisplay::visitGlyph(GlyphNodeBase& node) {
    // The cast depends on the glyph builder having made a GlyphNode for this visit; glyph quads
    // are framed.
    drawQuad(static_cast<GlyphNode&>(node).quad, true);
}

void VarDisplay::visitHistogramGlyph(HistogramGlyphNodeBase& node) {
    drawQuad(static_cast<HistogramGlyphNode&>(node).quad, true);
}

void VarDisplay::visitLabel(LabelNode& label) {
    Canvas* canvas = currentCanvas();
    // Labels are placed in window coordinates, so the world point is projected first.
    const Point2d over = canvas->project(Point2d(label.x(), label.y()));
    // A label left out where labels crowd is neither measured nor made into a texture.
    if (labelPlacement_.isCrowdedAt(over))
        return;
    const Point2d size = canvas->labelSize(label.text());
    // With y down the canvas turns labels clockwise on the screen.
    const double radians = -label.angle() * M_PI / 180.0;
    const std::optional<Point2d> anchor =
        labelPlacement_.place(over, size.x * label.scale(), size.y * label.scale(), radians);
    if (!anchor)
        return;
    canvas->painter().setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    canvas->drawLabelInWindow(label.text(), *anchor, label.angle(), label.scale());
}

void VarDisplay::drawPlainGlyph(PlainGlyphNode& node) {
    drawQuad(node.quad, false);
}

void VarDisplay::drawQuad(const GlyphQuad& quad, bool framed) {
    const int id = quad.dimensionId;
    // While the filter is active, a glyph whose dimension fails it is drawn neither textured nor
    // framed.
    if (layout_.filterActive() && !layout_.passesFilter(id))
        return;
    Painter& painter = currentCanvas()->painter();
    const double x0 = quad.x - quad.halfWidth, x1 = quad.x + quad.halfWidth;
    const double y0 = quad.y - quad.halfHeight, y1 = quad.y + quad.halfHeight;
    // A quad without a texture still gets its frame.
    if (!quad.texture.isNone()) {
        painter.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        painter.drawTexturedQuad(quad.texture, WorldRect{x0, y0, x1, y1}, quad.z);
    }
    if (!framed || !layout_.drawFrames())
        return;
    // The checks run in order, so the current item is red even when it is also the second item or
    // passes the filter; an id matching none of the three gets no frame.
    if (id == layout_.currentItem()) {
        painter.setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
        painter.setLineWidth(1.5f);
    } else if (id == layout_.secondItem()) {
        painter.setColor(Color(1.0f, 0.0f, 1.0f, 1.0f));
        painter.setLineWidth(1.5f);
    } else if (layout_.passesFilter(id)) {
        painter.setColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
        painter.setLineWidth(2.0f);
    } else {
        return;
    }
    // Five points close the rectangle, and the small lift keeps it in front of its own glyph under
    // the depth test.
    painter.drawLineStrip({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, quad.z + kFrameLift);
}

void VarDisplay::mouseDown(Canvas* canvas, int button, Point2d world) {
    Display::mouseDown(canvas, button, world);
    // Any press ends a previous drag state before the hit test.
    interaction_ = Interaction::Idle;
    const int id = hitTest(static_cast<float>(world.x), static_cast<float>(world.y));
    // Only the left button acts, and only over a glyph.
    if (button != 0 || id < 0)
        return;
    if (canvas->ctrlDown()) {
        interaction_ = Interaction::Dragging;
        canvas->setHandCursor();
        draggedId_ = id;
        // No refresh here: mouseMove renders each step of the drag.
        layout_.raise(id);
    } else if (canvas->altDown()) {
        layout_.raise(id);
        refresh();
    } else if (canvas->shiftDown()) {
        if (layout_.isSelected(id))
            layout_.deselect(id);
        else
            layout_.select(id);
        layout_.raise(id);
        refresh();
    } else if (WindowLinks* links = windowLinks()) {
        const std::string name = dimensionName(id);
        // An id with no dimension gives an empty name, and nothing is sent to the other windows.
        if (!name.empty())
            links->selectSampleDimension(name);
    }
}

void VarDisplay::mouseMove(Canvas* canvas, Point2d world) {
    Display::mouseMove(canvas, world);
    const float x = static_cast<float>(world.x), y = static_cast<float>(world.y);
    if (interaction_ == Interaction::Dragging) {
        // While dragging, hit testing is skipped and the glyph follows the pointer.
        layout_.setPosition(draggedId_, x, y);
        canvas->render();
        return;
    }
    const int id = hitTest(x, y);
    if (id >= 0)
        canvas->setStatusText(dimensionName(id), 0);
}

void VarDisplay::mouseUp(Canvas* canvas, int button, Point2d world) {
    Display::mouseUp(canvas, button, world);
    // Releasing any button ends a drag, and without the refresh below.
    if (interaction_ == Interaction::Dragging) {
        canvas->setArrowCursor();
        interaction_ = Interaction::Idle;
        return;
    }
    if (button != 1 && button != 2)
        return;
    const int id = hitTest(static_cast<float>(world.x), static_cast<float>(world.y));
    DisplayData* data = dataManager();
    if (id >= 0 && data && button == 1) {
        // In a layout mode the order dimension goes to the other windows by name; with no layout
        // the display sorts by the id itself.
        if (data->querySettings()->layoutMode() != QuerySettings::NoLayout) {
            if (WindowLinks* links = windowLinks())
                links->selectOrderDimension(dimensionName(id));
        } else {
            data->setSortDimension(id);
        }
    } else if (id >= 0 && data) {
        releaseRight(canvas, id, canvas->altDown());
    }
    // Middle and right releases always refresh, even when they miss every glyph.
    refresh();
}

void VarDisplay::releaseRight(Canvas* canvas, int id, bool selectByValue) {
    const bool lower = canvas->shiftDown();
    // The caller passes a non-null data manager, which is used below without a check.
    const float* range = lower ? kLowerHalf : kUpperHalf;
    DisplayData* data = dataManager();
    if (selectByValue) {
        // The displays reset their layouts for the new selection when they next draw.
        data->selectItemsByValueRange(id, range[0], range[1]);
        return;
    }
    // The revision is read before filtering, so an unchanged revision after a true return means
    // the filter left the item selection as it was.
    const unsigned before = data->itemSelectionRevision();
    if (data->filterItemsByValueRange(id, range[0], range[1]) &&
        data->itemSelectionRevision() == before)
        ShowMessage("", std::string("No item kept has a value in the ") +
                            (lower ? "lower" : "upper") + " half of " + dimensionName(id) +
                            ", so the glyphs keep the items they show.");
}

void VarDisplay::mouseDoubleClick(Canvas* canvas, int button, Point2d world) {
    Display::mouseDoubleClick(canvas, button, world);
    if (button != 0)
        return;
    const int id = hitTest(static_cast<float>(world.x), static_cast<float>(world.y));
    if (id >= 0)
        openVideoWall(id);
    // The canvas renders after every left double click, whether or not a glyph was hit.
    canvas->render();
}

void VarDisplay::openVideoWall(int id) {
    // Null names, links or data leave the video wall closed without a message.
    const ItemLabelMap* names = layout_.histogramNames(id);
    WindowLinks* links = windowLinks();
    DisplayData* data = dataManager();
    if (!names || !links || !data)
        return;
    // Items without names have no video files: there is nothing to list. A name that leads
    // out of the image folder is never opened.
    std::vector<std::string> paths;
    std::string firstOutside;
    int outside = 0;
    // Three names, one empty and one leading outside, give one path and a message counting 1
    // refused video; the first refused name is kept for the message.
    if (data->itemsHaveNames())
        for (const auto& entry : *names) {
            if (entry.second.empty())
                continue;
            if (NameStaysInFolder(entry.second)) {
                paths.push_back(data->pathInImageFolder(entry.second));
            } else if (outside++ == 0) {
                firstOutside = entry.second;
            }
        }
    if (outside > 0)
        ShowMessage("", std::to_string(outside) + " of the class histogram's videos (the first " +
                            firstOutside +
                            ") are not opened: their items' names lead outside the dataset's "
                            "image folder.");
    // With every name refused, only the refusal message is shown, not kNoVideos.
    if (paths.empty()) {
        if (outside == 0)
            ShowMessage("", kNoVideos);
        return;
    }
    links->openVideoWall(paths);
}

std::unique_ptr<LayoutBuilderBase> VarDisplay::createLayoutBuilder() {
    // The layout builder is made from this display's layout_, and the other builders from the
    // display itself and the given data manager.
    return std::make_unique<VarPositionsBuilder>(layout_);
}

std::unique_ptr<GlyphBuilderBase> VarDisplay::createGlyphBuilder(DisplayData* dataManager) {
    return std::make_unique<GlyphTextureBuilder>(*this, dataManager);
}

std::unique_ptr<GlyphBuilderBase> VarDisplay::createMaskBuilder(DisplayData* dataManager) {
    return std::make_unique<MaskGlyphBuilder>(*this, dataManager);
}

std::unique_ptr<LabelBuilderBase> VarDisplay::createLabelBuilder(DisplayData* dataManager) {
    return std::make_unique<LabelBuilder>(*this, dataManager);
}

std::unique_ptr<HistogramBuilderBase> VarDisplay::createHistogramBuilder(DisplayData* dataManager) {
    return std::make_unique<HistogramGlyphBuilder>(*this, dataManager);
}
