#include "display/Thumbnail.h"

#include "display/ImageReader.h"

#include <algorithm>
#include <cstdint>

namespace {

// The share of the box side for the shorter image side, never below the minimum.
int ShorterSide(int64_t shorter, int64_t longer) {
    const int64_t side = ThumbnailSize::kSide * shorter / longer;
    return static_cast<int>(std::max<int64_t>(side, ThumbnailSize::kMinimumSide));
}

void SetTexel(float* texel, float red, float green, float blue, float alpha) {
    texel[0] = red;
    texel[1] = green;
    texel[2] = blue;
    texel[3] = alpha;
}

// Texels store one minus the colour they show: black is all ones.
void FrameThumbnail(ThumbnailSize size, float* texels) {
    for (int row = 0; row < size.height; ++row) {
        for (int column = 0; column < size.width; ++column) {
            if (row >= 1 && row < size.height - 1 && column >= 1 && column < size.width - 1)
                continue;
            SetTexel(texels + 4 * (static_cast<size_t>(row) * size.width + column), 1.0f, 1.0f,
                     1.0f, 1.0f);
        }
    }
}

} // namespace

ThumbnailSize FitThumbnail(int imageWidth, int imageHeight) {
    ThumbnailSize size;
    if (imageHeight >= imageWidth)
        size.width = ShorterSide(imageWidth, imageHeight);
    else
        size.height = ShorterSide(imageHeight, imageWidth);
    return size;
}

void FillThumbnail(const RgbImage& image, ThumbnailSize size, float* texels) {
    // Each axis samples with its own step, so that a side raised to the minimum still spans
    // the whole image.
    for (int row = 0; row < size.height; ++row) {
        const int64_t sourceRow = static_cast<int64_t>(row) * image.height / size.height;
        for (int column = 0; column < size.width; ++column) {
            const int64_t sourceColumn = static_cast<int64_t>(column) * image.width / size.width;
            const unsigned char* pixel = &image.rgb[3 * (sourceRow * image.width + sourceColumn)];
            SetTexel(texels + 4 * (static_cast<size_t>(row) * size.width + column),
                     1.0f - pixel[0] / 255.0f, 1.0f - pixel[1] / 255.0f, 1.0f - pixel[2] / 255.0f,
                     1.0f);
        }
    }
    FrameThumbnail(size, texels);
}
