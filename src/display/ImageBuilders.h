#pragma once

#include "display/ImageRows.h"
#include "display/NodeBuilder.h"
#include "display/Thumbnail.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

class Canvas;
class DisplayData;
class GlyphLayout;
class ImageDisplay;
class ItemNames;
class MissingImages;
struct TextureRecord;

// The image display's layout record (layer 7): while a reload is pending it asks the data
// manager for the item positions and copies them into the layout; on every record the item
// selection becomes the layout's filter.
class ImagePositionsBuilder : public LayoutBuilderBase {
public:
    explicit ImagePositionsBuilder(GlyphLayout& layout);

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromItem(SceneNode& node, LayoutRecord& record) override;

private:
    GlyphLayout& layout_;
};

// The image display's item rows (layer 2): one ImageNode per item, with the item's cached
// thumbnail, made from its image file on first use, and its place in the layout. Made for
// one drawing of the layer: it first brings the item positions into the layout, then takes
// the rows again only when the data manager's item names changed, and their places from the
// layout again only when it changed; each kept row is one entry of its id list. Every item
// of the current sample becomes hit-testable. While it reads images it reports its progress
// (UpdateProgress), and a Cancel leaves the rest of the items without thumbnails.
class ImageTextureBuilder : public ItemBuilderBase {
public:
    ImageTextureBuilder(ImageDisplay& display, DisplayData& data);
    // The places taken in this drawing hold until the layout changes.
    ~ImageTextureBuilder() override;

    std::unique_ptr<SceneNode> createNode() override;
    bool needsSource() const override { return false; }
    void fillFromId(SceneNode& node, int row) override;

private:
    // The item's thumbnail texture on the canvas, made when it has none; false when the
    // image cannot be read.
    bool findOrMakeThumbnail(ImageRows::Row& row, std::string_view name, TextureRecord& texture);

    // Takes the row's place from the layout.
    void place(ImageRows::Row& row);
    // After an image was read for the row: now and then tells how far the reading is.
    void reportProgress(int rowNumber);

    GlyphLayout& layout_;
    MissingImages& missing_;
    ImageRows& kept_;
    std::vector<ImageRows::Row>& rows_;
    bool placing_;
    DisplayData& data_;
    const ItemNames& names_;
    Canvas* canvas_;
    int imagesRead_ = 0;
    bool reported_ = false;
    std::chrono::steady_clock::time_point lastReport_;
    // One thumbnail's texels, reused for every thumbnail made.
    std::vector<float> texels_;
};
