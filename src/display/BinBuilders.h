#pragma once

#include "display/NodeBuilder.h"

#include <memory>
#include <vector>

class BinDisplay;
class BinGlyphNode;
class BuildIterator;
class Canvas;
class ColorScheme;
class DisplayData;
class GlyphLayout;
class GridNode;
class ItemIterator;
struct BinRecord;

// The bin display's layout record (layer 7): one GridNode over the current dimensions, with
// the data manager's extra map as the layout's filter.
class GridBuilder : public LayoutBuilderBase {
public:
    explicit GridBuilder(GlyphLayout& layout);

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromItem(SceneNode& node, LayoutRecord& record) override;

private:
    GlyphLayout& layout_;
};

// The bin display's bins (layer 254): one BinGlyphNode per bin record, placed in the bin's
// cell of the stacked grid, with the bin's glyph texture, made on the display's current
// canvas when the canvas has none for the bin. A glyph's green tells the bin's items against
// the average of the occupied bins (fixed by the first occupied bin of a frame); one square
// per dimension, in the colour of the bin's coordinate, tells where the bin lies.
class BinGlyphBuilder : public BinBuilderBase {
public:
    static constexpr int kCellTexels = 10;
    static constexpr int kMarginTexels = 3;
    static constexpr int kSquareTexels = kCellTexels - 2 * kMarginTexels;

    BinGlyphBuilder(BinDisplay& display, DisplayData& data, ValueColumns columns);
    ~BinGlyphBuilder() override;

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromItem(SceneNode& node, BinRecord& bin) override;

    // The colour slot offset of a bin coordinate: the coordinate itself while the dimension
    // has no more bins than the palette has colours, else spread over the palette.
    static int valueColorOffset(int coordinate, int binCount);

private:
    void prepareTexture(const BinRecord& bin);
    void buildTexture(const BinRecord& bin);
    void fillTexels(int row, int column, int size, float red, float green, float blue);
    void findOrMakeTexture(BinGlyphNode& node, const BinRecord& bin);

    // The grid of this frame, from a layout pass of its own; declared in the order in which
    // each is made from the one before, so they go in reverse.
    std::unique_ptr<GridBuilder> gridBuilder_;
    std::unique_ptr<ItemIterator> gridSource_;
    std::unique_ptr<BuildIterator> gridPass_;
    GridNode* grid_ = nullptr;

    const ColorScheme* scheme_;
    Canvas* canvas_;
    bool prepared_ = false;
    int dimensionCount_ = 0;
    int rows_ = 0, columns_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    std::vector<float> texels_;
    float averageItems_ = 0.0f;
};
