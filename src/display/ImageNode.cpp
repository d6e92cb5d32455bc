#include "display/ImageNode.h"

namespace {

// The centre that keeps a box of the half size inside [0, 1].
float Inside(float centre, float half) {
    if (centre - half < 0.0f)
        return half;
    if (centre + half > 1.0f)
        return 1.0f - half;
    return centre;
}

} // namespace

float ImageNode::drawHalfWidth() const {
    if (textureHeight_ < textureWidth_)
        return halfWidth_;
    return static_cast<float>(textureWidth_) * halfWidth_ / static_cast<float>(textureHeight_);
}

float ImageNode::drawHalfHeight() const {
    if (textureWidth_ < textureHeight_)
        return halfHeight_;
    return static_cast<float>(textureHeight_) * halfHeight_ / static_cast<float>(textureWidth_);
}

float ImageNode::drawX() const {
    return Inside(x_, drawHalfWidth());
}

float ImageNode::drawY() const {
    return Inside(y_, drawHalfHeight());
}
