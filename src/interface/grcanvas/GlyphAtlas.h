#pragma once

#include <vector>

// Glyph textures packed into shared OpenGL textures, the pages, so that many glyphs draw with
// one texture bound. A page holds glyphs of one size, each in a cell whose sides are the
// glyph's rounded up to powers of two, down to the mipmap level where the cell's shorter side
// is one texel. Every level of a cell holds the glyph's own level, its edges repeated into the
// rest of the cell, and its left column and top row repeated just outside the cell when the
// neighbour there has room to spare: drawn at any size, a glyph looks as a texture of its own
// clamped to its edges does, without picking up its neighbours. Needs the context current on
// every call.
class GlyphAtlas {
public:
    // Where a glyph lies: the page's texture name and its texture coordinates.
    struct Patch {
        unsigned page = 0;
        float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
    };

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Packs a glyph of width x height RGBA float texels (row 0 first) into a page no wider than
    // `maxSide`; returns its handle, a negative number unlike any texture name, or 0 when its
    // cell would not fit a page.
    int add(int width, int height, const float* texels, int maxSide);
    // False for a handle that is not in the atlas.
    bool find(int handle, Patch& patch) const;
    void remove(int handle);
    // Deletes the pages.
    void clear();

    static bool isHandle(int texture) { return texture < 0; }

private:
    struct Page {
        unsigned name = 0;
        int glyphWidth = 0, glyphHeight = 0;
        int cellWidth = 0, cellHeight = 0;
        int levels = 0; // the last mipmap level
        int cellsUsed = 0;
        std::vector<int> freeCells;
    };
    struct Slot {
        int page = -1; // -1 once removed
        int cell = 0;
        Patch patch;
    };

    // A page for glyphs of the size with a free cell, made when there is none.
    int pageFor(int width, int height);
    void fillCell(const Page& page, int cell, const float* texels) const;

    int side_ = 0;
    std::vector<Page> pages_;
    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
};
