#include "display/GlyphAtlasPacking.h"

#include "display/Mipmaps.h"

#include <algorithm>

namespace {

// Large enough for some thousands of glyphs a page, small enough that a part-filled last page
// costs little.
constexpr int kLargestPage = 2048;
// A cell's level, its left edge and its top edge.
constexpr int kBlocksPerLevel = 3;

int Log2(int powerOfTwo) {
    int log = 0;
    while ((1 << log) < powerOfTwo)
        ++log;
    return log;
}

// RGBA texels of one level of a glyph, row 0 first.
struct GlyphLevel {
    int width, height;
    const float* texels;
};

using TexelBlock = GlyphAtlasPacking::TexelBlock;

void Shape(TexelBlock& block, int level, int x, int y, int width, int height) {
    block.level = level;
    block.x = x;
    block.y = y;
    block.width = width;
    block.height = height;
    block.texels.resize(static_cast<std::size_t>(width) * height * 4);
}

// The glyph's level with its last column and row repeated over the rest of the block.
void FillRepeatingEdges(const GlyphLevel& own, TexelBlock& block) {
    for (int row = 0; row < block.height; ++row) {
        const float* source =
            own.texels + static_cast<std::size_t>(std::min(row, own.height - 1)) * own.width * 4;
        float* target = &block.texels[static_cast<std::size_t>(row) * block.width * 4];
        for (int column = 0; column < block.width; ++column)
            std::copy_n(source + std::min(column, own.width - 1) * 4, 4, target + column * 4);
    }
}

// The first column of the filled cell, to write just left of it.
void CopyLeftColumn(const TexelBlock& filled, TexelBlock& edge) {
    for (int row = 0; row < filled.height; ++row)
        std::copy_n(&filled.texels[static_cast<std::size_t>(row) * filled.width * 4], 4,
                    &edge.texels[static_cast<std::size_t>(row) * 4]);
}

// The first row of the filled cell, to write just above it; with the corner beyond the left
// column first when that was repeated too.
void CopyTopRow(const TexelBlock& filled, bool withCorner, TexelBlock& edge) {
    float* target = edge.texels.data();
    if (withCorner)
        target = std::copy_n(filled.texels.data(), 4, target);
    std::copy_n(filled.texels.data(), static_cast<std::size_t>(filled.width) * 4, target);
}

} // namespace

AtlasHandle GlyphAtlasPacking::add(int width, int height, const float* texels, int maxSide,
                                   std::vector<TexelBlock>& blocks) {
    blocks.clear();
    if (side_ == 0) {
        side_ = 1;
        while (side_ * 2 <= std::min(maxSide, kLargestPage))
            side_ *= 2;
    }
    const int cellWidth = PowerOfTwoAtLeast(width);
    const int cellHeight = PowerOfTwoAtLeast(height);
    if (width <= 0 || height <= 0 || cellWidth > side_ || cellHeight > side_)
        return AtlasHandle();
    const int pageIndex = pageFor(width, height);
    Page& page = pages_[static_cast<std::size_t>(pageIndex)];
    const int cell = takeCell(page);
    fillCell(page, cell, texels, blocks);

    const int perRow = side_ / cellWidth;
    const float x = static_cast<float>((cell % perRow) * cellWidth);
    const float y = static_cast<float>((cell / perRow) * cellHeight);
    const float side = static_cast<float>(side_);
    return keep(
        Slot{pageIndex, cell,
             Patch{pageIndex, x / side, y / side, (x + width) / side, (y + height) / side}});
}

bool GlyphAtlasPacking::find(AtlasHandle glyph, Patch& patch) const {
    const Slot* slot = slotOf(glyph);
    if (!slot)
        return false;
    patch = slot->patch;
    return true;
}

void GlyphAtlasPacking::remove(AtlasHandle glyph) {
    if (!slotOf(glyph))
        return;
    Slot& slot = slots_[static_cast<std::size_t>(glyph.slot)];
    pages_[static_cast<std::size_t>(slot.page)].freeCells.push_back(slot.cell);
    slot.page = -1;
    freeSlots_.push_back(glyph.slot);
}

void GlyphAtlasPacking::clear() {
    pages_.clear();
    slots_.clear();
    freeSlots_.clear();
    side_ = 0;
}

const GlyphAtlasPacking::Slot* GlyphAtlasPacking::slotOf(AtlasHandle glyph) const {
    if (!glyph.valid() || static_cast<std::size_t>(glyph.slot) >= slots_.size())
        return nullptr;
    const Slot& slot = slots_[static_cast<std::size_t>(glyph.slot)];
    return slot.page < 0 ? nullptr : &slot;
}

int GlyphAtlasPacking::pageFor(int width, int height) {
    const int cellWidth = PowerOfTwoAtLeast(width);
    const int cellHeight = PowerOfTwoAtLeast(height);
    const int cells = (side_ / cellWidth) * (side_ / cellHeight);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const Page& page = pages_[i];
        if (page.glyphWidth == width && page.glyphHeight == height &&
            (!page.freeCells.empty() || page.cellsUsed < cells))
            return static_cast<int>(i);
    }
    Page page;
    page.glyphWidth = width;
    page.glyphHeight = height;
    page.cellWidth = cellWidth;
    page.cellHeight = cellHeight;
    // Beyond the cell's shorter side a level would mix neighbouring cells.
    page.lastLevel = Log2(std::min(cellWidth, cellHeight));
    pages_.push_back(page);
    return static_cast<int>(pages_.size()) - 1;
}

int GlyphAtlasPacking::takeCell(Page& page) {
    if (page.freeCells.empty())
        return page.cellsUsed++;
    const int cell = page.freeCells.back();
    page.freeCells.pop_back();
    return cell;
}

AtlasHandle GlyphAtlasPacking::keep(const Slot& slot) {
    if (freeSlots_.empty()) {
        slots_.push_back(slot);
        return AtlasHandle{static_cast<int>(slots_.size()) - 1};
    }
    const int index = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[static_cast<std::size_t>(index)] = slot;
    return AtlasHandle{index};
}

void GlyphAtlasPacking::fillCell(const Page& page, int cell, const float* texels,
                                 std::vector<TexelBlock>& blocks) const {
    const std::vector<MipmapLevel> reduced =
        ReducedLevels(page.glyphWidth, page.glyphHeight, texels);
    const int perRow = side_ / page.cellWidth;
    const int x = (cell % perRow) * page.cellWidth;
    const int y = (cell / perRow) * page.cellHeight;
    // Sized first, so that the blocks stay where they are while the edges copy the cell.
    blocks.resize(static_cast<std::size_t>(page.lastLevel + 1) * kBlocksPerLevel);
    std::size_t used = 0;
    for (int level = 0; level <= page.lastLevel; ++level) {
        // The glyph's own level, or its last (1 x 1) once the glyph has no more.
        GlyphLevel own{page.glyphWidth, page.glyphHeight, texels};
        if (level > 0) {
            const MipmapLevel& smaller =
                reduced[std::min(static_cast<std::size_t>(level), reduced.size()) - 1];
            own = GlyphLevel{smaller.width, smaller.height, smaller.texels.data()};
        }
        const int cellWidth = page.cellWidth >> level;
        const int cellHeight = page.cellHeight >> level;
        const int cellX = x >> level;
        const int cellY = y >> level;
        // With two spare texels or more, the last column (row) of a cell holds the left column
        // (top row) of the glyph beside (below) it, which filtering reads at that glyph's edge;
        // the glyph's own filtering reads no further than the first.
        const bool widthSpare = cellWidth - own.width >= 2;
        const bool heightSpare = cellHeight - own.height >= 2;
        TexelBlock& filled = blocks[used++];
        Shape(filled, level, cellX, cellY, cellWidth - widthSpare, cellHeight - heightSpare);
        FillRepeatingEdges(own, filled);
        const bool left = cellX > 0 && widthSpare;
        if (left) {
            TexelBlock& edge = blocks[used++];
            Shape(edge, level, cellX - 1, cellY, 1, filled.height);
            CopyLeftColumn(filled, edge);
        }
        if (cellY > 0 && heightSpare) {
            TexelBlock& edge = blocks[used++];
            Shape(edge, level, cellX - left, cellY - 1, filled.width + left, 1);
            CopyTopRow(filled, left, edge);
        }
    }
    blocks.resize(used);
}
