#pragma once

#include "display/SceneNodes.h"
#include "display/Texture.h"

// One occupied bin of the bin display: its glyph texture, the centre and half sizes of its
// cell and its depth. An empty node draws nothing. The drawn box keeps the texture's aspect
// within the cell and lies inside the unit square.
class BinGlyphNode : public BinGlyphNodeBase {
public:
    bool isEmpty() const { return empty_; }
    void setEmpty(bool empty) { empty_ = empty; }
    TextureHandle texture() const { return texture_; }
    void setTexture(TextureHandle texture) { texture_ = texture; }
    void setTextureSize(int width, int height) {
        textureWidth_ = width;
        textureHeight_ = height;
    }
    void setX(float x) { x_ = x; }
    void setY(float y) { y_ = y; }
    float depth() const { return z_; }
    void setDepth(float z) { z_ = z; }
    void setHalfWidth(float half) { halfWidth_ = half; }
    void setHalfHeight(float half) { halfHeight_ = half; }
    int binId() const { return binId_; }
    void setBinId(int id) { binId_ = id; }

    float drawHalfWidth() const;
    float drawHalfHeight() const;
    float drawX() const;
    float drawY() const;

private:
    bool empty_ = true;
    TextureHandle texture_;
    int textureWidth_ = 1;
    int textureHeight_ = 1;
    float x_ = 0.0f, y_ = 0.0f, z_ = 0.0f;
    float halfWidth_ = 0.0f, halfHeight_ = 0.0f;
    int binId_ = -1;
};
