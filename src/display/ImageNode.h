#pragma once

#include "display/SceneNodes.h"
#include "display/Texture.h"
#include "display/Thumbnail.h"

// One item of the image display: its thumbnail texture, where and how deep the item lies and
// its half sizes from the layout. The drawn box keeps the thumbnail's aspect (the longer
// side gets the full half size) and lies inside the unit square. An item without a
// thumbnail is drawn as a point in the node's colour, opaque white.
class ImageNode : public ItemNode {
public:
    // False for an item whose image could not be read.
    bool hasThumbnail() const { return hasThumbnail_; }
    TextureHandle texture() const { return texture_; }
    void setTexture(TextureHandle texture) {
        texture_ = texture;
        hasThumbnail_ = true;
    }
    void setNoThumbnail() {
        texture_ = TextureHandle();
        hasThumbnail_ = false;
    }
    int textureWidth() const { return textureWidth_; }
    void setTextureWidth(int width) { textureWidth_ = width; }
    int textureHeight() const { return textureHeight_; }
    void setTextureHeight(int height) { textureHeight_ = height; }
    void setX(float x) { x_ = x; }
    void setY(float y) { y_ = y; }
    float z() const { return z_; }
    void setZ(float z) { z_ = z; }
    void setHalfWidth(float half) { halfWidth_ = half; }
    void setHalfHeight(float half) { halfHeight_ = half; }
    int itemId() const { return itemId_; }
    void setItemId(int id) { itemId_ = id; }

    float drawHalfWidth() const;
    float drawHalfHeight() const;
    float drawX() const;
    float drawY() const;

private:
    TextureHandle texture_;
    bool hasThumbnail_ = false;
    int textureWidth_ = ThumbnailSize::kSide;
    int textureHeight_ = ThumbnailSize::kSide;
    float x_ = 0.0f, y_ = 0.0f, z_ = 0.0f;
    float halfWidth_ = 0.0f, halfHeight_ = 0.0f;
    int itemId_ = -1;
};
