#pragma once

#include "display/GlyphAtlasPacking.h"

#include <vector>

// The OpenGL side of a glyph atlas: a texture per page of the packing (display/
// GlyphAtlasPacking.h), into which it uploads the texels the packing makes. Needs the context
// current on every call.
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
    // `maxSide`; no glyph when its cell would not fit a page.
    AtlasHandle add(int width, int height, const float* texels, int maxSide);
    // False for a glyph that is not in the atlas.
    bool find(AtlasHandle glyph, Patch& patch) const;
    void remove(AtlasHandle glyph) { packing_.remove(glyph); }
    // Deletes the pages.
    void clear();

private:
    // The texture of the packing's newest page, with room for all its levels.
    unsigned makePageTexture() const;

    GlyphAtlasPacking packing_;
    std::vector<unsigned> pageTextures_; // by page
    std::vector<GlyphAtlasPacking::TexelBlock> blocks_;
};
