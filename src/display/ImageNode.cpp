/*
 * Derives the drawn box from the layout's half sizes and centre and from the texture's sides; the
 * two half sizes pass those sides in opposite order.
 */
#include "display/ImageNode.h"

#include "display/GlyphBox.h"

float ImageNode::drawHalfWidth() const {
    return TextureHalfSize(halfWidth_, textureWidth_, textureHeight_);
}

float ImageNode::drawHalfHeight() const {
    return TextureHalfSize(halfHeight_, textureHeight_, textureWidth_);
}

float ImageNode::drawX() const {
    return CentreInsideUnit(x_, drawHalfWidth());
}

float ImageNode::drawY() const {
    return CentreInsideUnit(y_, drawHalfHeight());
}
