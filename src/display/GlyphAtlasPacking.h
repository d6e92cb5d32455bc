#pragma once

#include "display/Texture.h"

#include <cstddef>
#include <vector>

// Glyphs packed into shared square textures, the pages, so that many glyphs draw with one
// texture bound: the cells, the pages and the texels to write into them, which the canvas only
// uploads. A page holds glyphs of one size, each in a cell whose sides are the glyph's rounded
// up to powers of two, down to the mipmap level where the cell's shorter side is one texel.
// Every level of a cell holds the glyph's own level, its edges repeated into the rest of the
// cell, and its left column and top row repeated just outside the cell when the neighbour there
// has room to spare: drawn at any size, a glyph looks as a texture of its own clamped to its
// edges does, without picking up its neighbours.
class GlyphAtlasPacking {
public:
    // Where a glyph lies: its page and its texture coordinates there.
    struct Patch {
        int page = -1;
        float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    };
    // RGBA float texels (row 0 first) to write at (x, y) of one mipmap level of a page.
    struct TexelBlock {
        int level = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<float> texels;
    };

    // Packs a glyph of width x height RGBA float texels (row 0 first) into a page; the first
    // glyph fixes the pages' side, the largest power of two up to `maxSide` (and 2048). `blocks`
    // is filled with what to write into the glyph's page, every level of its cell. No glyph,
    // and no blocks, when the cell would not fit a page.
    AtlasHandle add(int width, int height, const float* texels, int maxSide,
                    std::vector<TexelBlock>& blocks);
    // False for a glyph that is not in the atlas.
    bool find(AtlasHandle glyph, Patch& patch) const;
    // Frees the glyph's cell for the next glyph of its size.
    void remove(AtlasHandle glyph);
    // Forgets every page and glyph.
    void clear();

    // Pages are numbered from 0 in the order glyphs opened them; each is pageSide() texels
    // square at level 0, with the levels 0 to lastLevel(page).
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageSide() const { return side_; }
    int lastLevel(int page) const { return pages_[static_cast<std::size_t>(page)].lastLevel; }

private:
    struct Page {
        int glyphWidth = 0, glyphHeight = 0;
        int cellWidth = 0, cellHeight = 0;
        int lastLevel = 0;
        int cellsUsed = 0;
        std::vector<int> freeCells;
    };
    struct Slot {
        int page = -1; // -1 once removed
        int cell = 0;
        Patch patch;
    };

    const Slot* slotOf(AtlasHandle glyph) const;
    // A page for glyphs of the size with a free cell, opened when there is none.
    int pageFor(int width, int height);
    int takeCell(Page& page);
    AtlasHandle keep(const Slot& slot);
    void fillCell(const Page& page, int cell, const float* texels,
                  std::vector<TexelBlock>& blocks) const;

    int side_ = 0;
    std::vector<Page> pages_;
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
};
