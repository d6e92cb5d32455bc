#include "display/ImageDisplay.h"

#include "basic/Feedback.h"
#include "display/Canvas.h"
#include "display/DisplayMode.h"
#include "display/GlyphPaint.h"
#include "display/ImageBuilders.h"
#include "display/ImageNode.h"
#include "display/Layer.h"
#include "display/ModeManager.h"
#include "display/Painter.h"
#include "display/WindowLinks.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

#include <string>

namespace {

WindowLinks* LinksOf(const DisplayInterface& display) {
    return display.manager() ? display.manager()->windowLinks() : nullptr;
}

} // namespace

ImageDisplay::ImageDisplay(GlyphLayout::RandomSource random) : layout_(std::move(random)) {
    addLayer(LayerType::ItemRows);
    addLayer(LayerType::Layout);
}

int ImageDisplay::hitTest(Point2d world) {
    return layout_.hitTest(static_cast<float>(world.x), static_cast<float>(world.y));
}

void ImageDisplay::resetLayouts() {
    layout_.markFilterChanged();
    clearThumbnails();
}

void ImageDisplay::datasetReset() {
    missing_.clear();
    rows_.clear();
    emptyNotice_.reset();
    layout_.reset();
}

void ImageDisplay::tellIfNoImages() {
    const DisplayData* data = dataManager();
    if (data && !data->isEmpty() && data->reader() && !data->itemsHaveNames())
        missing_.tellNoImages();
}

void ImageDisplay::forgetCanvas(Canvas* canvas) {
    Display::forgetCanvas(canvas);
    thumbnailKeys_.forget(canvas);
}

void ImageDisplay::clearThumbnails() {
    for (Canvas* canvas : canvases())
        canvas->clearImageTextures(TextureLayer::ImageThumbnails);
    rows_.setThumbnailsStopped(false);
}

void ImageDisplay::mouseDown(Canvas* canvas, int button, Point2d world) {
    Display::mouseDown(canvas, button, world);
    dragging_ = false;
    const int id = hitTest(world);
    if (id < 0 || button != 0)
        return;
    if (canvas->ctrlDown()) {
        dragging_ = true;
        dragId_ = id;
        canvas->setHandCursor();
        layout_.raise(id);
        return;
    }
    if (canvas->shiftDown()) {
        if (layout_.isSelected(id))
            layout_.deselect(id);
        else
            layout_.select(id);
    }
    layout_.raise(id);
    refresh();
}

void ImageDisplay::mouseMove(Canvas* canvas, Point2d world) {
    Display::mouseMove(canvas, world);
    if (!dragging_)
        return;
    layout_.setPosition(dragId_, static_cast<float>(world.x), static_cast<float>(world.y));
    canvas->render();
}

void ImageDisplay::mouseUp(Canvas* canvas, int button, Point2d world) {
    Display::mouseUp(canvas, button, world);
    if (dragging_) {
        canvas->setArrowCursor();
        dragging_ = false;
        return;
    }
    if (button != 2)
        return;
    const int id = hitTest(world);
    WindowLinks* links = LinksOf(*this);
    if (id < 0 || !links || !dataManager())
        return;
    // The control frame finds its sample by the item's name; an item without one is none.
    const std::string name = dataManager()->itemName(id);
    if (!name.empty())
        links->selectSampleImage(name);
}

void ImageDisplay::mouseDoubleClick(Canvas* canvas, int button, Point2d world) {
    Display::mouseDoubleClick(canvas, button, world);
    if (button != 0)
        return;
    const int id = hitTest(world);
    WindowLinks* links = LinksOf(*this);
    if (id < 0 || !links || !dataManager())
        return;
    const std::string path = dataManager()->imagePath(id);
    if (path.empty())
        ShowMessage("", MissingImages::message(path));
    else
        links->openImageViewer(path);
}

void ImageDisplay::beginFrame() {
    if (const DisplayData* data = dataManager())
        layout_.follow(data->imageView());
    Canvas* canvas = currentCanvas();
    // Also a canvas that was not attached when the dataset went, and is attached again later.
    if (const DisplayData* data = dataManager())
        thumbnailKeys_.keep(*canvas, ThumbnailKey(data->datasetRevision(), data->itemIndex()));
    BeginGlyphPaint(*canvas, DisplayMode::Image);
    drawnItems_ = 0;
}

void ImageDisplay::beginLayer(const Layer& layer) {
    if (layer.isBlended())
        currentCanvas()->painter().setBlending(true);
}

// The paint is over by the time the messages are shown.
void ImageDisplay::endLayer(const Layer& layer) {
    if (layer.type() == LayerType::ItemRows && dataManager())
        emptyNotice_.afterItems(drawnItems_, static_cast<int>(rows_.rows().size()), *dataManager(),
                                layout_);
    missing_.reportAfterPaint();
}

void ImageDisplay::visitItem(ItemNode& item) {
    const auto& node = static_cast<const ImageNode&>(item);
    if (layout_.filterActive() && !layout_.passesFilter(node.itemId()))
        return;
    ++drawnItems_;
    if (!node.hasThumbnail())
        drawPoint(node);
    else
        drawThumbnail(node);
}

void ImageDisplay::drawPoint(const ImageNode& node) {
    Painter& painter = currentCanvas()->painter();
    painter.setColor(node.color());
    onePoint_[0] = Point2d(node.drawX(), node.drawY());
    painter.drawPoints(onePoint_, node.z());
}

void ImageDisplay::drawThumbnail(const ImageNode& node) {
    DrawFramedGlyph(currentCanvas()->painter(), layout_, node.itemId(), node.texture(),
                    node.drawX(), node.drawY(), node.drawHalfWidth(), node.drawHalfHeight(),
                    node.z());
}

std::unique_ptr<ItemBuilderBase> ImageDisplay::createItemBuilder(DisplayData* data, bool, bool) {
    if (!data)
        return nullptr;
    return std::make_unique<ImageTextureBuilder>(*this, *data);
}

std::unique_ptr<LayoutBuilderBase> ImageDisplay::createLayoutBuilder() {
    return std::make_unique<ImagePositionsBuilder>(layout_);
}
