/*
 * Routes each canvas to the display chosen for it. Displays are made lazily from registered
 * factories and owned in displays_, while canvases_ maps each canvas to a display pointer it does
 * not own. Drawing and input pass through activeDisplay, so nothing reaches a display while the
 * data manager is absent or empty. Notifications reach every display that has been made. The VaR
 * and image commands look a display up without making it, change its layout or its current
 * canvas's textures, then re-render it.
 */
#include "display/ModeManager.h"

#include "basic/QuerySettings.h"
#include "display/Canvas.h"
#include "display/DisplayMode.h"
#include "display/GlyphLayout.h"
#include "display/Texture.h"
#include "display/VarDisplay.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

ModeManager::ModeManager() = default;

ModeManager::~ModeManager() = default;

void ModeManager::registerDisplay(DisplayMode mode, DisplayFactory factory) {
    factories_[mode] = std::move(factory);
}

// A display that was made earlier is reused. A missing factory, or one that returns null, caches
// nothing, so a later call tries again.
DisplayInterface* ModeManager::displayFor(DisplayMode mode) {
    if (DisplayInterface* made = display(mode))
        return made;
    auto factory = factories_.find(mode);
    if (factory == factories_.end() || !factory->second)
        return nullptr;
    std::unique_ptr<DisplayInterface> fresh = factory->second();
    if (!fresh)
        return nullptr;
    // The display gets its manager before it is stored and returned.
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
    // The client is set even when the display stays the same.
    canvas->setClient(this);
    DisplayInterface* old = displayOf(canvas);
    DisplayInterface* fresh = displayFor(mode);
    // When both are the same display, or both are null, nothing is detached or attached.
    if (old == fresh)
        return;
    if (old) {
        // The old display detaches the canvas before dropping its textures. The map is updated
        // even to null, so an id without a factory leaves the canvas drawing nothing.
        old->detachCanvas(canvas);
        old->dropRemakableTextures(*canvas);
    }
    canvases_[canvas] = fresh;
    if (fresh)
        fresh->attachCanvas(canvas);
}

void ModeManager::forgetCanvas(Canvas* canvas) {
    // Every made display is told, not only the one mapped to this canvas.
    canvases_.erase(canvas);
    for (auto& entry : displays_)
        entry.second->forgetCanvas(canvas);
}

DisplayInterface* ModeManager::activeDisplay(Canvas* canvas) const {
    // Without a data manager, or with an empty one, draw and input find no display.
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
}

void ModeManager::notifyDimensionsChanged() {
    for (auto& entry : displays_)
        entry.second->dimensionsChanged();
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
    // A display that was never made, or one without a glyph layout, runs no change and gets no
    // refresh.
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
    // Without a current canvas the change is skipped, but the display still refreshes.
    if (Canvas* canvas = made->currentCanvas())
        change(*canvas);
    made->refresh();
}

void ModeManager::reloadPositions(DisplayMode mode) {
    // Only a flag is set here, and changeLayout then refreshes the display.
    changeLayout(mode, true, [](GlyphLayout& layout) { layout.setReloadRequested(true); });
}

void ModeManager::randomizeDepths(DisplayMode mode) {
    changeLayout(mode, true, [](GlyphLayout& layout) {
        layout.setDepthMode(GlyphLayout::DepthMode::Random);
        layout.clearDepths();
    });
}

void ModeManager::refreshVarMask() {
    // Plotted glyphs (density and scatter) carry the mask in their own cells.
    const QuerySettings* settings = dataManager_ ? dataManager_->querySettings() : nullptr;
    // Without query settings, plotted is false.
    const bool plotted = settings && settings->layoutMode() != QuerySettings::NoLayout;
    changeTextures(DisplayMode::Var, [plotted](Canvas& canvas) {
        if (plotted)
            canvas.clearImageTextures(TextureLayer::VarGlyphs);
        else
            canvas.deleteImageTexture(TextureLayer::VarGlyphs, -1);
    });
}

void ModeManager::reloadVarPositions() {
    reloadPositions(DisplayMode::Var);
}

void ModeManager::refreshVar() {
    if (DisplayInterface* var = display(DisplayMode::Var))
        var->refresh();
}

void ModeManager::clearVarGlyphs() {
    // dropGlyphTextures serves as the change applied to the current canvas.
    changeTextures(DisplayMode::Var, &VarDisplay::dropGlyphTextures);
}

void ModeManager::randomizeVarDepths() {
    randomizeDepths(DisplayMode::Var);
}

void ModeManager::reloadImagePositions() {
    reloadPositions(DisplayMode::Image);
}

void ModeManager::setImageCurrentItem(int id) {
    // Raise and current item change together, followed by a single refresh.
    changeLayout(DisplayMode::Image, true, [id](GlyphLayout& layout) {
        layout.raise(id);
        layout.setCurrentItem(id);
    });
}

void ModeManager::refreshImage() {
    if (DisplayInterface* image = display(DisplayMode::Image))
        image->refresh();
}

void ModeManager::randomizeImageDepths() {
    randomizeDepths(DisplayMode::Image);
}
