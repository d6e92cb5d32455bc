#include "display/ModeManager.h"

#include "basic/QuerySettings.h"
#include "display/Canvas.h"
#include "display/DisplayMode.h"
#include "display/GlyphLayout.h"
#include "display/ImageLayout.h"
#include "display/Texture.h"
#include "display/VarLayout.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

#include <algorithm>

namespace {

bool HasLayer(const DisplayInterface& display, LayerType type) {
    const std::vector<Layer>& layers = display.layers();
    return std::any_of(layers.begin(), layers.end(),
                       [type](const Layer& layer) { return layer.type() == type; });
}

// Asks for a reload of the positions, then puts a layout of the kind in the mode.
template <class Kind, class Mode> std::function<void(GlyphLayout&)> LayoutModeChange(Mode mode) {
    return [mode](GlyphLayout& layout) {
        layout.setReloadRequested(true);
        if (auto* kind = dynamic_cast<Kind*>(&layout))
            kind->setMode(mode);
    };
}

} // namespace

ModeManager::ModeManager() = default;

ModeManager::~ModeManager() = default;

void ModeManager::registerDisplay(DisplayMode mode, DisplayFactory factory) {
    factories_[mode] = std::move(factory);
}

DisplayInterface* ModeManager::displayFor(DisplayMode mode) {
    if (DisplayInterface* made = display(mode))
        return made;
    auto factory = factories_.find(mode);
    if (factory == factories_.end() || !factory->second)
        return nullptr;
    std::unique_ptr<DisplayInterface> fresh = factory->second();
    if (!fresh)
        return nullptr;
    fresh->setManager(this);
    return (displays_[mode] = std::move(fresh)).get();
}

DisplayInterface* ModeManager::display(DisplayMode mode) const {
    auto found = displays_.find(mode);
    return found == displays_.end() ? nullptr : found->second.get();
}

DisplayInterface* ModeManager::displayOf(Canvas* canvas) const {
    auto found = canvases_.find(canvas);
    return found == canvases_.end() ? nullptr : found->second;
}

void ModeManager::setMode(Canvas* canvas, DisplayMode mode) {
    canvas->setClient(this);
    DisplayInterface* old = displayOf(canvas);
    DisplayInterface* fresh = displayFor(mode);
    if (old == fresh)
        return;
    if (old)
        old->detachCanvas(canvas);
    canvases_[canvas] = fresh;
    if (fresh)
        fresh->attachCanvas(canvas);
}

void ModeManager::forgetCanvas(Canvas* canvas) {
    canvases_.erase(canvas);
    for (auto& entry : displays_)
        entry.second->forgetCanvas(canvas);
}

DisplayInterface* ModeManager::activeDisplay(Canvas* canvas) const {
    if (!dataManager_ || dataManager_->isEmpty())
        return nullptr;
    return displayOf(canvas);
}

void ModeManager::draw(Canvas* canvas) {
    if (DisplayInterface* shown = activeDisplay(canvas))
        shown->draw(canvas);
}

void ModeManager::refreshAll() {
    for (auto& entry : displays_)
        entry.second->refresh();
}

void ModeManager::notifyDatasetReset() {
    for (auto& entry : displays_)
        entry.second->datasetReset();
    // The new dataset starts without a mask.
    if (DisplayInterface* var = display(DisplayMode::Var))
        arrangeVarMaskLayer(*var);
}

void ModeManager::notifyDimensionsChanged() {
    for (auto& entry : displays_)
        entry.second->dimensionsChanged();
}

void ModeManager::resetLayouts() {
    for (DisplayMode mode : {DisplayMode::Image, DisplayMode::Var}) {
        if (DisplayInterface* made = display(mode)) {
            made->resetLayouts();
            made->refresh();
        }
    }
}

void ModeManager::mouseDown(Canvas* canvas, int button, Point2d world) {
    if (DisplayInterface* target = activeDisplay(canvas))
        target->mouseDown(canvas, button, world);
}

void ModeManager::mouseUp(Canvas* canvas, int button, Point2d world) {
    if (DisplayInterface* target = activeDisplay(canvas))
        target->mouseUp(canvas, button, world);
}

void ModeManager::mouseDoubleClick(Canvas* canvas, int button, Point2d world) {
    if (DisplayInterface* target = activeDisplay(canvas))
        target->mouseDoubleClick(canvas, button, world);
}

void ModeManager::mouseMove(Canvas* canvas, Point2d world) {
    if (DisplayInterface* target = activeDisplay(canvas))
        target->mouseMove(canvas, world);
}

void ModeManager::keyDown(Canvas* canvas, int keyCode) {
    if (DisplayInterface* target = activeDisplay(canvas))
        target->keyDown(canvas, keyCode);
}

void ModeManager::keyUp(Canvas* canvas, int keyCode) {
    if (DisplayInterface* target = activeDisplay(canvas))
        target->keyUp(canvas, keyCode);
}

void ModeManager::changeLayout(DisplayMode mode, bool refresh,
                               const std::function<void(GlyphLayout&)>& change) {
    DisplayInterface* made = display(mode);
    GlyphLayout* layout = made ? made->glyphLayout() : nullptr;
    if (!layout)
        return;
    change(*layout);
    if (refresh)
        made->refresh();
}

void ModeManager::changeTextures(DisplayMode mode, const std::function<void(Canvas&)>& change) {
    DisplayInterface* made = display(mode);
    if (!made)
        return;
    if (Canvas* canvas = made->currentCanvas())
        change(*canvas);
    made->refresh();
}

void ModeManager::setGlyphSize(DisplayMode mode, float size) {
    changeLayout(mode, true, [size](GlyphLayout& layout) { layout.setSize(size); });
}

void ModeManager::setZoom(DisplayMode mode, float factor) {
    changeLayout(mode, true, [factor](GlyphLayout& layout) { layout.setZoom(factor); });
}

void ModeManager::reloadPositions(DisplayMode mode) {
    changeLayout(mode, true, [](GlyphLayout& layout) { layout.setReloadRequested(true); });
}

void ModeManager::setSecondItem(DisplayMode mode, int id) {
    changeLayout(mode, false, [id](GlyphLayout& layout) {
        layout.raise(id);
        layout.setSecondItem(id);
    });
}

void ModeManager::randomizeDepths(DisplayMode mode) {
    changeLayout(mode, true, [](GlyphLayout& layout) {
        layout.setDepthMode(GlyphLayout::DepthMode::Random);
        layout.clearDepths();
    });
}

void ModeManager::setVarGlyphSize(float size) {
    setGlyphSize(DisplayMode::Var, size);
}

void ModeManager::setVarZoom(float factor) {
    setZoom(DisplayMode::Var, factor);
}

void ModeManager::arrangeVarMaskLayer(DisplayInterface& var) {
    const QuerySettings* settings = dataManager_ ? dataManager_->querySettings() : nullptr;
    // The mask layer is made in the pixel glyphs' arrangement of the items: the plotted glyphs
    // carry their mask themselves and the class histograms show none.
    const bool masked = settings && settings->usesMaskFlags() &&
                        settings->layoutMode() == QuerySettings::NoLayout &&
                        HasLayer(var, LayerType::DimensionGlyphs);
    if (masked == HasLayer(var, LayerType::DimensionMasks))
        return;
    const bool labelled = HasLayer(var, LayerType::DimensionLabels);
    var.removeLayer(LayerType::DimensionMasks);
    var.removeLayer(LayerType::DimensionLabels);
    if (masked)
        var.addLayer(LayerType::DimensionMasks);
    if (labelled)
        var.addLayer(LayerType::DimensionLabels);
}

void ModeManager::refreshVarMask() {
    DisplayInterface* var = display(DisplayMode::Var);
    if (!var)
        return;
    arrangeVarMaskLayer(*var);
    // Plotted glyphs (density and scatter) carry the mask in their own cells.
    const QuerySettings* settings = dataManager_ ? dataManager_->querySettings() : nullptr;
    const bool plotted = settings && settings->layoutMode() != QuerySettings::NoLayout;
    changeTextures(DisplayMode::Var, [plotted](Canvas& canvas) {
        if (plotted)
            canvas.clearImageTextures(TextureLayer::VarGlyphs);
        else
            canvas.deleteImageTexture(TextureLayer::VarGlyphs, -1);
    });
}

VarLayout* ModeManager::varLayout() const {
    DisplayInterface* var = display(DisplayMode::Var);
    return var ? dynamic_cast<VarLayout*>(var->glyphLayout()) : nullptr;
}

void ModeManager::setVarMaskColor(const Color& color) {
    VarLayout* layout = varLayout();
    if (!layout)
        return;
    layout->setMaskColor(color.r, color.g, color.b, color.a);
    refreshVarMask();
}

void ModeManager::setVarMaskTransparency(float alpha) {
    VarLayout* layout = varLayout();
    if (!layout)
        return;
    layout->setMaskTransparency(alpha);
    refreshVarMask();
}

void ModeManager::setVarGlyphStyle(VarGlyphStyle style) {
    DisplayInterface* var = display(DisplayMode::Var);
    if (!var)
        return;
    const bool histogram = style == VarGlyphStyle::Histogram;
    const LayerType shown = histogram ? LayerType::ClassHistograms : LayerType::DimensionGlyphs;
    const LayerType hidden = histogram ? LayerType::DimensionGlyphs : LayerType::ClassHistograms;
    for (LayerType type : {shown, hidden, LayerType::DimensionMasks, LayerType::DimensionLabels})
        var->removeLayer(type);
    var->addLayer(shown);
    var->addLayer(LayerType::DimensionLabels);
    arrangeVarMaskLayer(*var);
    // The display remakes its glyphs when their pixel arrangement moved.
    PixelStyle pixels = PixelStyle::Spiral;
    VarLayout* layout = varLayout();
    if (layout && PixelStyleOf(style, pixels))
        layout->setPixelLayout(pixels);
    var->refresh();
}

void ModeManager::reloadVarPositions() {
    reloadPositions(DisplayMode::Var);
}

void ModeManager::setVarLayoutMode(DimensionLayout mode) {
    changeLayout(DisplayMode::Var, true, LayoutModeChange<VarLayout>(mode));
}

void ModeManager::setVarLabelMode(LabelMode mode) {
    DisplayInterface* var = display(DisplayMode::Var);
    if (!var)
        return;
    var->removeLayer(LayerType::DimensionLabels);
    if (mode != LabelMode::Hidden)
        var->addLayer(LayerType::DimensionLabels);
    var->refresh();
}

void ModeManager::setVarSecondItem(int id) {
    setSecondItem(DisplayMode::Var, id);
}

void ModeManager::markVarFilterChanged() {
    changeLayout(DisplayMode::Var, true, [](GlyphLayout& layout) { layout.markFilterChanged(); });
}

void ModeManager::refreshVar() {
    if (DisplayInterface* var = display(DisplayMode::Var))
        var->refresh();
}

void ModeManager::clearVarGlyphs() {
    changeTextures(DisplayMode::Var, [](Canvas& canvas) {
        canvas.clearImageTextures(TextureLayer::VarGlyphs);
        canvas.clearImageTextures(TextureLayer::HistogramGlyphs);
    });
}

void ModeManager::randomizeVarDepths() {
    randomizeDepths(DisplayMode::Var);
}

void ModeManager::setImageGlyphSize(float size) {
    setGlyphSize(DisplayMode::Image, size);
}

void ModeManager::setImageZoom(float factor) {
    setZoom(DisplayMode::Image, factor);
}

void ModeManager::setImageLayoutMode(ItemLayout mode) {
    changeLayout(DisplayMode::Image, true, LayoutModeChange<ImageLayout>(mode));
}

void ModeManager::reloadImagePositions() {
    reloadPositions(DisplayMode::Image);
}

void ModeManager::setImageCurrentItem(int id) {
    changeLayout(DisplayMode::Image, true, [id](GlyphLayout& layout) {
        layout.raise(id);
        layout.setCurrentItem(id);
    });
}

void ModeManager::setImageSecondItem(int id) {
    setSecondItem(DisplayMode::Image, id);
}

void ModeManager::refreshImage() {
    if (DisplayInterface* image = display(DisplayMode::Image))
        image->refresh();
}

void ModeManager::randomizeImageDepths() {
    randomizeDepths(DisplayMode::Image);
}
