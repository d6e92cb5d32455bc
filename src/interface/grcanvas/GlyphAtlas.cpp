/*
 * Keeps the OpenGL page textures of a glyph atlas in step with its packing. The packing chooses
 * where a glyph goes and produces its texel blocks for each mipmap level. add makes textures for
 * any new pages, then uploads those blocks into the glyph's page. find turns a packed position
 * into a texture name and coordinates, and clear deletes the textures and the packing together.
 */
#include "interface/grcanvas/GlyphAtlas.h"

#include "interface/grcanvas/GlTextures.h"

#include <GL/gl.h>

AtlasHandle GlyphAtlas::add(int width, int height, const float* texels, int maxSide) {
    const AtlasHandle glyph = packing_.add(width, height, texels, maxSide, blocks_);
    GlyphAtlasPacking::Patch patch;
    // A glyph the packing refused returns at once, with no OpenGL call.
    if (!packing_.find(glyph, patch))
        return glyph;
    // Pages are made in order, so makePageTexture can take its page number from the count made so
    // far.
    while (static_cast<int>(pageTextures_.size()) < packing_.pageCount())
        pageTextures_.push_back(makePageTexture());
    glBindTexture(GL_TEXTURE_2D, pageTextures_[static_cast<std::size_t>(patch.page)]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const GlyphAtlasPacking::TexelBlock& block : blocks_)
        glTexSubImage2D(GL_TEXTURE_2D, block.level, block.x, block.y, block.width, block.height,
                        GL_RGBA, GL_FLOAT, block.texels.data());
    return glyph;
}

bool GlyphAtlas::find(AtlasHandle glyph, Patch& patch) const {
    GlyphAtlasPacking::Patch packed;
    if (!packing_.find(glyph, packed))
        return false;
    patch = Patch{pageTextures_[static_cast<std::size_t>(packed.page)], packed.s0, packed.t0,
                  packed.s1, packed.t1};
    return true;
}

void GlyphAtlas::clear() {
    for (const unsigned page : pageTextures_)
        DeleteTexture(page);
    pageTextures_.clear();
    packing_.clear();
}

unsigned GlyphAtlas::makePageTexture() const {
    const int page = static_cast<int>(pageTextures_.size());
    const int side = packing_.pageSide();
    const int lastLevel = packing_.lastLevel(page);
    const unsigned name = NewBoundTexture();
    // Capping the maximum level at the last allocated level keeps the mipmapped texture complete.
    // Each level halves the side: for a side of 1024, level 2 is 256.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, lastLevel);
    for (int level = 0; level <= lastLevel; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, side >> level, side >> level, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    return name;
}
