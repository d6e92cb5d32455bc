/*
 * Runs the frame of every display. It makes the canvas current and clears it. Then, while data is
 * open, it builds and visits the nodes of each visible layer in order.
 */
#include "display/Display.h"

#include "display/BuildIterator.h"
#include "display/Canvas.h"
#include "display/ColorScheme.h"
#include "display/Painter.h"
#include "manager/DisplayData.h"

void Display::draw(Canvas* canvas) {
    // The base call makes canvas current, and beginFrame and the visit operations draw on it. The
    // frame is cleared even when no data is open.
    DisplayInterface::draw(canvas);
    beginFrame();
    DisplayData* data = dataManager();
    if (!data || data->isEmpty())
        return;
    followItemSelection(*data);
    // By index and by copy: a layer's drawing must not pull the list from under the loop.
    for (size_t i = 0; i < layers().size(); ++i) {
        const Layer layer = layers()[i];
        if (layer.isHidden())
            continue;
        beginLayer(layer);
        drawLayer(layer, *data);
        endLayer(layer);
    }
}

void Display::followItemSelection(const DisplayData& data) {
    if (itemSelection_.movedWithin(data.datasetRevision(), data.itemSelectionRevision()))
        resetLayouts();
}

void Display::drawLayer(const Layer& layer, DisplayData& data) {
    // Destroyed in reverse: the build iterator and its node, the source, then the builder,
    // whose request the source may read.
    const std::unique_ptr<NodeBuilder> builder = layer.createBuilder(*this, &data);
    // A builder that needs no source gets an empty iterator. Otherwise, including when there is no
    // builder, the data manager makes the source for the layer's type, with the builder's request
    // or null.
    const std::unique_ptr<ItemIterator> source =
        builder && !builder->needsSource()
            ? std::make_unique<ItemIterator>()
            : data.createSource(layer.type(), builder ? &builder->request() : nullptr);
    BuildIterator nodes(builder.get(), source.get());
    while (SceneNode* node = nodes.nextNode())
        node->accept(*this);
}

void Display::beginFrame() {
    Canvas* canvas = currentCanvas();
    canvas->setYDown();
    canvas->setDisplayProjection();
    if (ColorScheme* scheme = colorScheme())
        canvas->setBackgroundColor(scheme->color(ColorScheme::Background, 0));
    canvas->clear();
}

void Display::visitLabel(LabelNode& label) {
    Canvas* canvas = currentCanvas();
    canvas->painter().setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    canvas->drawLabel(label.text(), label.x(), label.y(), label.angle(), label.scale());
}

bool Display::setBandsEnabled(bool on) {
    // Stores on whether or not it changed, so enabling when already enabled returns false.
    const bool changed = bandsEnabled_ != on;
    bandsEnabled_ = on;
    return changed;
}
