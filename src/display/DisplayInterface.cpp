/*
 * Keeps what a display shares across its canvases: the mode manager with its data manager and
 * colour scheme, the attached canvases, the canvas now served, and the ordered layer list. Drawing
 * and mouse events make their canvas current. Key events go straight to the canvas and leave the
 * current canvas as it is.
 */
#include "display/DisplayInterface.h"

#include "display/Canvas.h"
#include "display/ModeManager.h"

#include <algorithm>

void DisplayInterface::draw(Canvas* canvas) {
    setCurrentCanvas(canvas);
}

void DisplayInterface::keyDown(Canvas* canvas, int keyCode) {
    canvas->keyDown(keyCode);
}

void DisplayInterface::keyUp(Canvas* canvas, int keyCode) {
    canvas->keyUp(keyCode);
}

void DisplayInterface::mouseDown(Canvas* canvas, int, Point2d) {
    setCurrentCanvas(canvas);
}

void DisplayInterface::mouseUp(Canvas* canvas, int, Point2d) {
    setCurrentCanvas(canvas);
}

void DisplayInterface::mouseDoubleClick(Canvas* canvas, int, Point2d) {
    setCurrentCanvas(canvas);
}

void DisplayInterface::mouseMove(Canvas* canvas, Point2d) {
    setCurrentCanvas(canvas);
}

void DisplayInterface::setManager(ModeManager* manager) {
    manager_ = manager;
    // The data manager and colour scheme are read from the manager once, here, and a null manager
    // clears both.
    dataManager_ = manager ? manager->dataManager() : nullptr;
    colorScheme_ = manager ? manager->colorScheme() : nullptr;
}

void DisplayInterface::attachCanvas(Canvas* canvas) {
    // Not checked for duplicates: a canvas attached twice is listed twice, and detachCanvas
    // removes every entry of it.
    canvases_.push_back(canvas);
    currentCanvas_ = canvas;
}

void DisplayInterface::detachCanvas(Canvas* canvas) {
    // currentCanvas_ is left as it is; forgetCanvas also clears it.
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void DisplayInterface::forgetCanvas(Canvas* canvas) {
    detachCanvas(canvas);
    if (currentCanvas_ == canvas)
        currentCanvas_ = nullptr;
}

void DisplayInterface::addLayer(LayerType type) {
    // A second layer of one type is allowed, but findLayer, removeLayer and setLayerHidden reach
    // only the first.
    layers_.emplace_back(type);
}

std::vector<Layer>::iterator DisplayInterface::findLayer(LayerType type) {
    return std::find_if(layers_.begin(), layers_.end(),
                        [type](const Layer& layer) { return layer.type() == type; });
}

void DisplayInterface::removeLayer(LayerType type) {
    auto found = findLayer(type);
    if (found != layers_.end())
        layers_.erase(found);
}

void DisplayInterface::setLayerHidden(LayerType type, bool hidden) {
    auto found = findLayer(type);
    if (found != layers_.end())
        found->setHidden(hidden);
}

void DisplayInterface::refresh() {
    const std::vector<Canvas*> attached = canvases_; // a render may not change the list under us
    for (Canvas* canvas : attached)
        canvas->render();
}
