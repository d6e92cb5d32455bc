#pragma once

#include "display/CanvasTextureKeys.h"
#include "display/Display.h"
#include "display/ImageEmptyNotice.h"
#include "display/ImageLayout.h"
#include "display/ImageRows.h"
#include "display/MissingImages.h"

#include <string>
#include <vector>

class ImageNode;

// The image display (display id 111): every item of the open dataset as a thumbnail of its
// image file at the item's position in the item layout, black behind. Thumbnails are cached
// per canvas and item until another dataset is opened: the marked item's red frame is drawn
// over its thumbnail, and a new selection, sample item or layout moves and filters the cached
// thumbnails without reading an image again. An image that cannot be read is drawn as a white
// point, tried once, and reported once after the paint; a frame that draws no item says why
// once after the paint.
//
// Mouse: a left press on a thumbnail raises it; with control it starts dragging it (until any
// release), with shift it toggles its selection (selected thumbnails are zoomed). A right
// click makes the item the image control frame's sample image; a left double click opens the
// item's image at full size.
class ImageDisplay : public Display {
public:
    // The layout's random source places and layers items met for the first time.
    explicit ImageDisplay(GlyphLayout::RandomSource random = nullptr);

    ImageLayout& layout() { return layout_; }
    GlyphLayout* glyphLayout() override { return &layout_; }
    MissingImages& missingImages() { return missing_; }
    ImageRows& rows() { return rows_; }
    // The front-most item drawn in the latest frame under the point, or -1.
    int hitTest(Point2d world);
    // Before the first frame of a view: says at once, once per dataset, that the dataset names
    // no images, rather than after the work of a frame that can show points only.
    void tellIfNoImages();

    // The filter is raised again; a reading of the images that was cancelled goes on.
    void resetLayouts() override;
    // Another dataset's items reuse the ids: the missing files and the layout go at once, and
    // every canvas drops the old thumbnails before it draws this display again.
    void datasetReset() override;
    void forgetCanvas(Canvas* canvas) override;

    void mouseDown(Canvas* canvas, int button, Point2d world) override;
    void mouseUp(Canvas* canvas, int button, Point2d world) override;
    void mouseDoubleClick(Canvas* canvas, int button, Point2d world) override;
    void mouseMove(Canvas* canvas, Point2d world) override;

    void beginFrame() override;
    void beginLayer(const Layer& layer) override;
    void endLayer(const Layer& layer) override;
    void visitItem(ItemNode& node) override;

    std::unique_ptr<ItemBuilderBase> createItemBuilder(DisplayData* data, RowSource source,
                                                       RowVariant variant) override;
    std::unique_ptr<LayoutBuilderBase> createLayoutBuilder() override;

private:
    void drawPoint(const ImageNode& node);
    void drawThumbnail(const ImageNode& node);

    ImageLayout layout_;
    MissingImages missing_;
    ImageRows rows_;
    ImageEmptyNotice emptyNotice_;
    int drawnItems_ = 0;  // in the frame being drawn
    int markedItem_ = -1; // of the frame being drawn
    // The thumbnails show the images of the dataset of this revision.
    CanvasTextureKeys<unsigned> thumbnailKeys_{TextureLayer::ImageThumbnails};
    // The point of drawPoint, made once rather than per item.
    std::vector<Point2d> onePoint_ = std::vector<Point2d>(1);
    bool dragging_ = false;
    int dragId_ = -1;
};
