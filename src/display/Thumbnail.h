#pragma once

struct RgbImage;

// The texel box of an image thumbnail, at most 64 x 64.
struct ThumbnailSize {
    static constexpr int kSide = 64;
    // A very wide or very tall image still gets a box that holds its frame and some pixels.
    static constexpr int kMinimumSide = 4;

    int width = kSide;
    int height = kSide;
};

// The image's aspect in the 64 x 64 box: the longer side 64 and the shorter its share
// (truncated), but never below the minimum side. The sides must be positive.
ThumbnailSize FitThumbnail(int imageWidth, int imageHeight);

// Fills size.width x size.height RGBA texels (row 0 at the top) with the image sampled
// nearest-neighbour, each texel holding one minus the red, green and blue it shows and alpha
// 1, then frames it with one texel of black on every side. What marks an item is drawn over
// the thumbnail, so that one texture serves whatever is marked.
void FillThumbnail(const RgbImage& image, ThumbnailSize size, float* texels);
