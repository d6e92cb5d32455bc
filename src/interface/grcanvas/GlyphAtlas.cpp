#include "interface/grcanvas/GlyphAtlas.h"

#include "interface/grcanvas/GlTextures.h"
#include "interface/grcanvas/Mipmaps.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// Large enough for some thousands of glyphs a page, small enough that a part-filled last page
// costs little.
constexpr int kLargestPage = 2048;

int PowerOfTwoAtLeast(int n) {
    int power = 1;
    while (power < n)
        power *= 2;
    return power;
}

int Log2(int powerOfTwo) {
    int log = 0;
    while ((1 << log) < powerOfTwo)
        ++log;
    return log;
}

} // namespace

int GlyphAtlas::add(int width, int height, const float* texels, int maxSide) {
    if (side_ == 0) {
        side_ = 1;
        while (side_ * 2 <= std::min(maxSide, kLargestPage))
            side_ *= 2;
    }
    const int cellWidth = PowerOfTwoAtLeast(width);
    const int cellHeight = PowerOfTwoAtLeast(height);
    if (width <= 0 || height <= 0 || cellWidth > side_ || cellHeight > side_)
        return 0;
    const int pageIndex = pageFor(width, height);
    Page& page = pages_[pageIndex];
    int cell = page.cellsUsed;
    if (!page.freeCells.empty()) {
        cell = page.freeCells.back();
        page.freeCells.pop_back();
    } else {
        ++page.cellsUsed;
    }
    fillCell(page, cell, texels);

    const int perRow = side_ / cellWidth;
    const float x = static_cast<float>((cell % perRow) * cellWidth);
    const float y = static_cast<float>((cell / perRow) * cellHeight);
    const float side = static_cast<float>(side_);
    Slot slot{pageIndex, cell,
              Patch{page.name, x / side, y / side, (x + width) / side, (y + height) / side}};
    if (freeSlots_.empty()) {
        slots_.push_back(slot);
        return -static_cast<int>(slots_.size());
    }
    const int index = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[index] = slot;
    return -(index + 1);
}

bool GlyphAtlas::find(int handle, Patch& patch) const {
    const size_t index = static_cast<size_t>(-static_cast<long long>(handle) - 1);
    if (handle >= 0 || index >= slots_.size() || slots_[index].page < 0)
        return false;
    patch = slots_[index].patch;
    return true;
}

void GlyphAtlas::remove(int handle) {
    const size_t index = static_cast<size_t>(-static_cast<long long>(handle) - 1);
    if (handle >= 0 || index >= slots_.size() || slots_[index].page < 0)
        return;
    Slot& slot = slots_[index];
    pages_[slot.page].freeCells.push_back(slot.cell);
    slot.page = -1;
    freeSlots_.push_back(static_cast<int>(index));
}

void GlyphAtlas::clear() {
    for (const Page& page : pages_) {
        const GLuint name = page.name;
        glDeleteTextures(1, &name);
    }
    pages_.clear();
    slots_.clear();
    freeSlots_.clear();
    side_ = 0;
}

int GlyphAtlas::pageFor(int width, int height) {
    const int cellWidth = PowerOfTwoAtLeast(width);
    const int cellHeight = PowerOfTwoAtLeast(height);
    const int cells = (side_ / cellWidth) * (side_ / cellHeight);
    for (size_t i = 0; i < pages_.size(); ++i) {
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
    page.levels = Log2(std::min(cellWidth, cellHeight));
    page.name = NewBoundTexture();
    // Beyond the cell's shorter side a level would mix neighbouring cells.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, page.levels);
    for (int level = 0; level <= page.levels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, side_ >> level, side_ >> level, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    pages_.push_back(page);
    return static_cast<int>(pages_.size()) - 1;
}

namespace {

// A width x height block of RGBA texels at (x, y) of the bound texture's level.
void Upload(int level, int x, int y, int width, int height, const std::vector<float>& texels) {
    glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, GL_RGBA, GL_FLOAT, texels.data());
}

} // namespace

void GlyphAtlas::fillCell(const Page& page, int cell, const float* texels) const {
    const int width = page.glyphWidth;
    const int height = page.glyphHeight;
    const std::vector<MipmapLevel> reduced = ReducedLevels(width, height, texels);
    const int perRow = side_ / page.cellWidth;
    const int x = (cell % perRow) * page.cellWidth;
    const int y = (cell / perRow) * page.cellHeight;
    glBindTexture(GL_TEXTURE_2D, page.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    std::vector<float> filled;
    std::vector<float> edge;
    for (int level = 0; level <= page.levels; ++level) {
        // The glyph's own level, or its last (1 x 1) once the glyph has no more.
        const MipmapLevel* own =
            level == 0 ? nullptr
                       : &reduced[std::min<size_t>(static_cast<size_t>(level), reduced.size()) - 1];
        const int ownWidth = own ? own->width : width;
        const int ownHeight = own ? own->height : height;
        const float* ownTexels = own ? own->texels.data() : texels;
        const int cellWidth = page.cellWidth >> level;
        const int cellHeight = page.cellHeight >> level;
        const int cellX = x >> level;
        const int cellY = y >> level;
        // With two spare texels or more, the last column (row) of a cell holds the left column
        // (top row) of the glyph beside (below) it, which filtering reads at that glyph's edge;
        // the glyph's own filtering reads no further than the first.
        const bool widthSpare = cellWidth - ownWidth >= 2;
        const bool heightSpare = cellHeight - ownHeight >= 2;
        const int fillWidth = cellWidth - widthSpare;
        const int fillHeight = cellHeight - heightSpare;
        filled.resize(static_cast<size_t>(fillWidth) * fillHeight * 4);
        for (int row = 0; row < fillHeight; ++row) {
            const float* source =
                ownTexels + static_cast<size_t>(std::min(row, ownHeight - 1)) * ownWidth * 4;
            float* target = &filled[static_cast<size_t>(row) * fillWidth * 4];
            for (int column = 0; column < fillWidth; ++column)
                std::copy_n(source + std::min(column, ownWidth - 1) * 4, 4, target + column * 4);
        }
        Upload(level, cellX, cellY, fillWidth, fillHeight, filled);
        const bool left = cellX > 0 && widthSpare;
        if (left) {
            edge.clear();
            for (int row = 0; row < fillHeight; ++row) {
                const auto first =
                    filled.begin() + static_cast<std::ptrdiff_t>(row) * fillWidth * 4;
                edge.insert(edge.end(), first, first + 4);
            }
            Upload(level, cellX - 1, cellY, 1, fillHeight, edge);
        }
        if (cellY > 0 && heightSpare) {
            // With the corner beyond the left column when that was repeated too.
            edge.assign(filled.begin(),
                        filled.begin() + static_cast<std::ptrdiff_t>(fillWidth) * 4);
            if (left)
                edge.insert(edge.begin(), filled.begin(), filled.begin() + 4);
            Upload(level, cellX - left, cellY - 1, fillWidth + left, 1, edge);
        }
    }
}
