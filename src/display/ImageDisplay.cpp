/*
 * Runs the image display. The mouse handlers act on the ImageLayout (raise, select, drag) and on
 * the window links. Each frame follows the data manager's view and keeps the canvas's thumbnails
 * tied to the dataset revision. It also notes the marked item and draws the item-row layer as one
 * batch; after that layer the empty notice gets the count of drawn items. visitItem draws every
 * node that passes the filter, as a framed thumbnail or as a point. The two layers get their
 * builders from createItemBuilder and createLayoutBuilder.
 */
#include "display/ImageDisplay.h"

#include "basic/Feedback.h"
#include "basic/PathText.h"
#include "display/Canvas.h"
#include "display/DisplayMode.h"
#include "display/GlyphPaint.h"
#include "display/ImageBuilders.h"
#include "display/ImageNode.h"
#include "display/ImageReader.h"
#include "display/Layer.h"
#include "display/ModeManager.h"
#include "display/Painter.h"
#include "display/WindowLinks.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

#include <algorithm>
#include <string>

namespace {

WindowLinks* LinksOf(const DisplayInterface& display) {
    // Without a manager there are no window links, and the right click and double click do
    // nothing.
    return display.manager() ? display.manager()->windowLinks() : nullptr;
}

// Just in front of the thumbnail, behind the layout's frame.
constexpr double kMarkLift = 0.000005;

// The marked item's frame: the two outermost texels of the thumbnail on every side in red.
void DrawThumbnailMark(Painter& painter, const WorldRect& box, int textureWidth, int textureHeight,
                       double z) {
    // Two texels in world units: a box 1 wide over a 64-texel texture gives 2 / 64 = 0.03125; the
    // max avoids dividing by zero.
    const double across = 2.0 * (box.x1 - box.x0) / std::max(textureWidth, 1);
    const double down = 2.0 * (box.y1 - box.y0) / std::max(textureHeight, 1);
    painter.setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    const double front = z + kMarkLift;
    // The top and bottom strips span the whole width, and the side strips fit between them, so no
    // corner is filled twice.
    painter.fillQuad(WorldRect{box.x0, box.y0, box.x1, box.y0 + down}, front);
    painter.fillQuad(WorldRect{box.x0, box.y1 - down, box.x1, box.y1}, front);
    painter.fillQuad(WorldRect{box.x0, box.y0 + down, box.x0 + across, box.y1 - down}, front);
    painter.fillQuad(WorldRect{box.x1 - across, box.y0 + down, box.x1, box.y1 - down}, front);
}

} // namespace

ImageDisplay::ImageDisplay(GlyphLayout::RandomSource random) : layout_(std::move(random)) {
    // The item rows come first, then the layout.
    addLayer(LayerType::ItemRows);
    addLayer(LayerType::Layout);
}

int ImageDisplay::hitTest(Point2d world) {
    return layout_.hitTest(static_cast<float>(world.x), static_cast<float>(world.y));
}

void ImageDisplay::resetLayouts() {
    layout_.markFilterChanged();
    rows_.setThumbnailsStopped(false);
}

void ImageDisplay::datasetReset() {
    // The missing files, rows, notice and layout all belong to the old dataset, whose ids the new
    // one reuses.
    missing_.clear();
    rows_.clear();
    emptyNotice_.reset();
    layout_.reset();
}

void ImageDisplay::tellIfNoImages() {
    const DisplayData* data = dataManager();
    // Only a dataset that holds items, has a reader and has no item names gets the message.
    if (data && !data->isEmpty() && data->reader() && !data->itemsHaveNames())
        missing_.tellNoImages();
}

void ImageDisplay::forgetCanvas(Canvas* canvas) {
    Display::forgetCanvas(canvas);
    // The canvas's thumbnail record goes with it.
    thumbnailKeys_.forget(canvas);
}

void ImageDisplay::mouseDown(Canvas* canvas, int button, Point2d world) {
    Display::mouseDown(canvas, button, world);
    // Every press ends a drag; only a left press on an item does more.
    dragging_ = false;
    const int id = hitTest(world);
    if (id < 0 || button != 0)
        return;
    if (canvas->ctrlDown()) {
        // A control press starts a drag and raises the item without a refresh; mouseMove renders
        // while it lasts.
        dragging_ = true;
        dragId_ = id;
        canvas->setHandCursor();
        layout_.raise(id);
        return;
    }
    // A shift press toggles the selection; every left press on an item raises it and refreshes.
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
    // The dragged item takes the pointer's world position directly.
    layout_.setPosition(dragId_, static_cast<float>(world.x), static_cast<float>(world.y));
    canvas->render();
}

void ImageDisplay::mouseUp(Canvas* canvas, int button, Point2d world) {
    Display::mouseUp(canvas, button, world);
    // Any release ends a drag and does nothing else.
    if (dragging_) {
        canvas->setArrowCursor();
        dragging_ = false;
        return;
    }
    // Only the right button (2) sets the sample image.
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
    // An empty path and a name leaving the image folder each give a message; only other paths open
    // the viewer.
    if (path.empty())
        ShowMessage("", MissingImages::message(path));
    else if (!NameStaysInFolder(dataManager()->itemName(id)))
        ShowMessage("", ImageFaultMessage(path, {ImageFault::OutsideFolder}));
    else
        links->openImageViewer(path);
}

void ImageDisplay::beginFrame() {
    if (const DisplayData* data = dataManager())
        layout_.follow(data->imageView());
    Canvas* canvas = currentCanvas();
    // Also a canvas that was not attached when the dataset went, and is attached again later.
    const DisplayData* data = dataManager();
    // Keeping the revision lets a canvas drop thumbnails of an earlier dataset before it draws.
    if (data)
        thumbnailKeys_.keep(*canvas, data->datasetRevision());
    // Without data no item is marked.
    markedItem_ = data ? data->itemIndex() : -1;
    BeginGlyphPaint(*canvas, DisplayMode::Image);
    // Counted by visitItem and read by endLayer for the empty notice.
    drawnItems_ = 0;
}

// The thumbnails and their frames draw in one batch: the depth test keeps their order.
void ImageDisplay::beginLayer(const Layer& layer) {
    Painter& painter = currentCanvas()->painter();
    // Blending is switched on for blended layers, and only the item rows are batched.
    if (layer.isBlended())
        painter.setBlending(true);
    if (layer.type() == LayerType::ItemRows)
        painter.beginBatch();
}

// The paint is over by the time the messages are shown.
void ImageDisplay::endLayer(const Layer& layer) {
    // The batch ends before the notices are handed the frame's result.
    if (layer.type() == LayerType::ItemRows)
        currentCanvas()->painter().endBatch();
    // The count of kept rows stands for the items read.
    if (layer.type() == LayerType::ItemRows && dataManager())
        emptyNotice_.afterItems(drawnItems_, static_cast<int>(rows_.rows().size()), *dataManager(),
                                layout_);
    missing_.reportAfterPaint();
}

void ImageDisplay::visitItem(ItemNode& item) {
    const auto& node = static_cast<const ImageNode&>(item);
    // An item hidden by the filter is not counted as drawn, so a frame of hidden items reaches the
    // empty notice.
    if (layout_.filterActive() && !layout_.passesFilter(node.itemId()))
        return;
    ++drawnItems_;
    // An item without a thumbnail is drawn as one point in the node's colour.
    if (!node.hasThumbnail())
        drawPoint(node);
    else
        drawThumbnail(node);
}

void ImageDisplay::drawPoint(const ImageNode& node) {
    Painter& painter = currentCanvas()->painter();
    painter.setColor(node.color());
    // The one-element vector is reused for every point.
    onePoint_[0] = Point2d(node.drawX(), node.drawY());
    painter.drawPoints(onePoint_, node.z());
}

void ImageDisplay::drawThumbnail(const ImageNode& node) {
    Painter& painter = currentCanvas()->painter();
    const double x = node.drawX(), y = node.drawY();
    const double halfWidth = node.drawHalfWidth(), halfHeight = node.drawHalfHeight();
    DrawFramedGlyph(painter, layout_, node.itemId(), node.texture(), x, y, halfWidth, halfHeight,
                    node.z());
    // Only the marked item gets the red frame.
    if (node.itemId() == markedItem_)
        DrawThumbnailMark(painter,
                          WorldRect{x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight},
                          node.textureWidth(), node.textureHeight(), node.z());
}

std::unique_ptr<ItemBuilderBase> ImageDisplay::createItemBuilder(DisplayData* data, RowSource,
                                                                 RowVariant) {
    // No data, no builder; the row source and variant are not used.
    if (!data)
        return nullptr;
    return std::make_unique<ImageTextureBuilder>(*this, *data);
}

std::unique_ptr<LayoutBuilderBase> ImageDisplay::createLayoutBuilder() {
    return std::make_unique<ImagePositionsBuilder>(layout_);
}
