/*
 * Holds the image display's two builders. ImagePositionsBuilder copies loaded item positions into
 * the layout once per reload request and sets the filter from the selection. ImageTextureBuilder,
 * made for one drawing, first runs such a positions builder itself over one layout record. It then
 * rereads its kept rows only when they no longer match the data. Each of its ids is a row number,
 * for which fillFromId finds or reads a thumbnail, reports progress and places the row. Its
 * destructor stores the layout's placement revision after the whole drawing.
 */
#include "display/ImageBuilders.h"

#include "basic/DeferredProgress.h"
#include "basic/Feedback.h"
#include "basic/LayoutRecord.h"
#include "basic/PathText.h"
#include "display/BuildIterator.h"
#include "display/Canvas.h"
#include "display/ImageDisplay.h"
#include "display/ImageNode.h"
#include "display/ImageReader.h"
#include "display/Layer.h"
#include "manager/DisplayData.h"
#include "manager/ItemNames.h"
#include "manager/LayerType.h"

ImagePositionsBuilder::ImagePositionsBuilder(GlyphLayout& layout) : layout_(layout) {
    // Positions are requested from the data manager only while a reload is pending.
    setWantedPositions(layout.reloadRequested() ? LayoutPositions::Items : LayoutPositions::None);
}

std::unique_ptr<SceneNode> ImagePositionsBuilder::createNode() {
    return std::make_unique<StructureNode>();
}

void ImagePositionsBuilder::fillFromItem(SceneNode&, LayoutRecord& record) {
    // The reload request is cleared only by a record that carried positions, so a record without
    // them leaves it pending.
    if (layout_.reloadRequested() && record.itemPositions()) {
        for (const auto& entry : *record.itemPositions())
            layout_.setPosition(entry.first, static_cast<float>(entry.second.x),
                                static_cast<float>(entry.second.y));
        layout_.setReloadRequested(false);
    }
    layout_.setFilter(record.itemSelection());
}

ImageTextureBuilder::ImageTextureBuilder(ImageDisplay& display, DisplayData& data)
    : layout_(display.layout()), missing_(display.missingImages()), kept_(display.rows()),
      rows_(kept_.rows()), placing_(false), data_(data), names_(data.itemNames()),
      canvas_(display.currentCanvas()) {
    // The layout record first, so that every thumbnail is placed at a loaded position.
    const std::unique_ptr<NodeBuilder> positions =
        Layer(LayerType::Layout).createBuilder(display, &data);
    // When the layer gives no builder, the source is made without a request; BuildIterator then
    // reads one record.
    const std::unique_ptr<ItemIterator> source =
        data.createSource(LayerType::Layout, positions ? &positions->request() : nullptr);
    BuildIterator(positions.get(), source.get()).nextNode();

    if (!kept_.holds(data)) {
        kept_.read(data);
        // Hit-testable even while the filter hides it.
        layout_.clearVisible();
        for (const ImageRows::Row& row : rows_)
            layout_.markVisible(row.id);
    }
    // The ids are row numbers 0 to n-1, not item ids; fillFromId maps them back through rows_ and
    // names_.
    std::vector<int> rowNumbers(rows_.size());
    for (std::size_t i = 0; i < rowNumbers.size(); ++i)
        rowNumbers[i] = static_cast<int>(i);
    setIdList(std::move(rowNumbers));
    // When the layout's placement revision differs from the one the rows were placed at, every row
    // takes its place again in this drawing.
    placing_ = !kept_.placedAt(layout_.placementRevision());
}

// Placing a row met for the first time stores its position and depth: the revision is
// taken after the whole drawing.
ImageTextureBuilder::~ImageTextureBuilder() {
    if (placing_)
        kept_.setPlacedAt(layout_.placementRevision());
}

std::unique_ptr<SceneNode> ImageTextureBuilder::createNode() {
    return std::make_unique<ImageNode>();
}

void ImageTextureBuilder::fillFromId(SceneNode& node, int rowNumber) {
    ImageRows::Row& row = rows_[static_cast<std::size_t>(rowNumber)];
    auto& image = static_cast<ImageNode&>(node);
    const int id = row.id;

    TextureRecord texture;
    const int readBefore = imagesRead_;
    // The name is looked up by row number, in the same order as rows_.
    if (findOrMakeThumbnail(row, names_.name(static_cast<std::size_t>(rowNumber)), texture)) {
        image.setTexture(texture.name);
        image.setTextureWidth(texture.contentWidth);
        image.setTextureHeight(texture.contentHeight);
    } else {
        image.setNoThumbnail();
        // A node without a thumbnail still gets the full thumbnail side as its size.
        image.setTextureWidth(ThumbnailSize::kSide);
        image.setTextureHeight(ThumbnailSize::kSide);
    }

    // Only a call that actually read an image file reports; cache hits and known-missing rows do
    // not.
    if (imagesRead_ != readBefore)
        reportProgress(rowNumber);
    // Placing comes before the copy below, so the node gets the row's fresh place and depth.
    if (placing_)
        place(row);
    image.setX(row.x);
    image.setY(row.y);
    image.setZ(row.z);
    image.setHalfWidth(row.halfWidth);
    image.setHalfHeight(row.halfHeight);
    image.setItemId(id);
}

void ImageTextureBuilder::reportProgress(int rowNumber) {
    // Often enough for the Cancel button to answer soon, seldom enough to cost nothing: a
    // dialog's update lets the toolkit run.
    constexpr int kImagesPerClockReading = 32;
    constexpr std::chrono::milliseconds kBetweenReports(100);
    // The clock is read only every 32nd image, and a report is made at most every 100 ms after the
    // first.
    if (imagesRead_ % kImagesPerClockReading != 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (reported_ && now - lastReport_ < kBetweenReports)
        return;
    reported_ = true;
    lastReport_ = now;
    // Taken in long long to avoid overflow: row 50 of 200 gives a quarter of kMaximum.
    const auto done = static_cast<long long>(rowNumber) * DeferredProgress::kMaximum;
    // A false answer (Cancel) stops the thumbnails in the kept rows, so later rows return before
    // reading; resetLayouts lets the reading go on.
    if (!UpdateProgress(static_cast<int>(done / static_cast<long long>(rows_.size())),
                        "Reading the item images"))
        kept_.setThumbnailsStopped(true);
}

void ImageTextureBuilder::place(ImageRows::Row& row) {
    layout_.size(row.id, row.halfWidth, row.halfHeight);
    layout_.position(row.id, row.x, row.y);
    // The depth comes from the layout, so thumbnails layer as the layout orders them.
    row.z = layout_.depth(row.id);
}

bool ImageTextureBuilder::findOrMakeThumbnail(ImageRows::Row& row, std::string_view name,
                                              TextureRecord& texture) {
    // Known unreadable: no texture lookup and no path per repaint.
    if (row.missing)
        return false;
    // The canvas cache is checked before the missing list, so a thumbnail made earlier is used at
    // once.
    if (canvas_->findImageTexture(TextureLayer::ImageThumbnails, row.id, texture))
        return true;
    // An item already listed as missing, for instance after the rows were reread, gets its flag
    // back without another read.
    if (missing_.contains(row.id)) {
        row.missing = true;
        return false;
    }
    if (kept_.thumbnailsStopped())
        return false;
    ++imagesRead_;
    // An item without a name has no image to look for.
    const std::string path =
        name.empty() ? std::string() : data_.pathInImageFolder(std::string(name));
    RgbImage image;
    // An empty path counts as missing and a name leaving the image folder is refused without
    // opening the file; only other names are read.
    const ImageReadResult read = path.empty() ? ImageReadResult{ImageFault::Missing}
                                 : !NameStaysInFolder(name)
                                     ? ImageReadResult{ImageFault::OutsideFolder}
                                     : ReadImage(path, image);
    if (!read.ok()) {
        // A failed read is listed and flagged, so it is tried once per dataset and reported after
        // the paint.
        missing_.add(row.id, path, read);
        row.missing = true;
        return false;
    }
    const ThumbnailSize size = FitThumbnail(image.width, image.height);
    // The buffer always holds a full kSide square of RGBA texels, while the texture takes only the
    // fitted width and height.
    texels_.resize(static_cast<size_t>(ThumbnailSize::kSide) * ThumbnailSize::kSide * 4);
    FillThumbnail(image, size, texels_.data());
    const TextureHandle textureName = canvas_->createImageTexture(
        TextureLayer::ImageThumbnails, row.id, size.width, size.height, texels_.data());
    texture = TextureRecord{textureName, size.width, size.height, size.width, size.height};
    return true;
}
