/*
 * Derives the drawn box from the cell's half sizes and the texture size, then centres it inside
 * the unit square using the drawn half sizes.
 */
#include "display/BinGlyphNode.h"

#include "display/GlyphBox.h"

float BinGlyphNode::drawHalfWidth() const {
    return TextureHalfSize(halfWidth_, textureWidth_, textureHeight_);
}

float BinGlyphNode::drawHalfHeight() const {
    return TextureHalfSize(halfHeight_, textureHeight_, textureWidth_);
}

float BinGlyphNode::drawX() const {
    return CentreInsideUnit(x_, drawHalfWidth());
}

float BinGlyphNode::drawY() const {
    return CentreInsideUnit(y_, drawHalfHeight());
}
