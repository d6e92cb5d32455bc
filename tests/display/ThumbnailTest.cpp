/*
 * Tests the thumbnail path for images. FitThumbnail picks a size within 64 by 64 that keeps the
 * aspect ratio, with each side at least kMinimumSide. FillThumbnail writes RGBA float texels that
 * store one minus the colour, sampled nearest-neighbour, inside a one-texel black frame. ImageNode
 * fits its drawn box to the texture aspect inside the unit square, and ImageLayout turns a filter
 * on for the selected-only layouts.
 */
#include "ImageTestSupport.h"

#include "display/ImageLayout.h"
#include "display/ImageNode.h"
#include "display/Thumbnail.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Texel = std::array<float, 4>;

// Texels are row-major with four floats each. On a 64-wide thumbnail, row 10 and column 40 start
// at 4·(10·64 + 40) = 2720.
Texel TexelAt(const std::vector<float>& texels, ThumbnailSize size, int row, int column) {
    const size_t i = 4 * (static_cast<size_t>(row) * size.width + column);
    return {texels[i], texels[i + 1], texels[i + 2], texels[i + 3]};
}

// Exactly the texels of the size, so that the sanitizer sees any write beyond them.
std::vector<float> Fill(const RgbImage& image, ThumbnailSize& size) {
    // The size goes back through the reference so the caller can index the buffer with it.
    size = FitThumbnail(image.width, image.height);
    std::vector<float> texels(static_cast<size_t>(size.width) * size.height * 4);
    FillThumbnail(image, size, texels.data());
    return texels;
}

// One minus black in each colour channel, with alpha 1.
const Texel kShownBlack{1.0f, 1.0f, 1.0f, 1.0f};

TEST(Thumbnail, FitsTheImageAspectIntoAtMost64By64) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // 300×400 keeps its aspect as 48×64, and 639×640 gives 63 because 63.9 is truncated. Small
    // images are scaled up to 64. A thin side is raised to the minimum of 4, as in 1000×10 or
    // 2000000000×3, and 1000×100 gives 6.
    const Case cases[] = {
        {300, 400, 48, 64}, {400, 300, 64, 48}, {64, 64, 64, 64},   {10, 10, 64, 64},
        {1, 1, 64, 64},     {639, 640, 63, 64}, {1000, 10, 64, 4},  {10, 1000, 4, 64},
        {100000, 1, 64, 4}, {1, 100000, 4, 64}, {1000, 100, 64, 6}, {2000000000, 3, 64, 4},
    };
    for (const Case& c : cases) {
        const ThumbnailSize size = FitThumbnail(c.width, c.height);
        EXPECT_EQ(size.width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_GE(size.width, ThumbnailSize::kMinimumSide);
        EXPECT_GE(size.height, ThumbnailSize::kMinimumSide);
    }
}

// Texels hold one minus the colour shown; the image is sampled nearest-neighbour.
TEST(Thumbnail, TexelsHoldOneMinusTheColourSampledNearestNeighbour) {
    RgbImage image = SolidImage(2, 2, 0, 0, 0);
    // Pixels in row-major order: red, green, blue, and (51, 102, 204). Each covers a 32×32 quarter
    // of the 64×64 texels, with rows following image y.
    const unsigned char pixels[] = {255, 0, 0, /**/ 0, 255, 0, /**/ 0, 0, 255, /**/ 51, 102, 204};
    image.rgb.assign(std::begin(pixels), std::end(pixels));
    ThumbnailSize size;
    const std::vector<float> texels = Fill(image, size);
    ASSERT_EQ(size.width, 64);
    ASSERT_EQ(size.height, 64);
    EXPECT_EQ(TexelAt(texels, size, 10, 10), (Texel{0.0f, 1.0f, 1.0f, 1.0f})); // red
    EXPECT_EQ(TexelAt(texels, size, 10, 40), (Texel{1.0f, 0.0f, 1.0f, 1.0f})); // green
    EXPECT_EQ(TexelAt(texels, size, 40, 10), (Texel{1.0f, 1.0f, 0.0f, 1.0f})); // blue
    // Row 62 is used because row 63 belongs to the frame. The last pixel stores 1 − 51/255 = 0.8,
    // 1 − 102/255 = 0.6 and 1 − 204/255 = 0.2.
    const Texel last = TexelAt(texels, size, 62, 62);
    EXPECT_FLOAT_EQ(last[0], 0.8f);
    EXPECT_FLOAT_EQ(last[1], 0.6f);
    EXPECT_FLOAT_EQ(last[2], 0.2f);
    EXPECT_EQ(TexelAt(texels, size, 31, 31)[0], 0.0f);       // the last of the red pixel
    EXPECT_FLOAT_EQ(TexelAt(texels, size, 32, 32)[0], 0.8f); // the first of the last pixel
}

TEST(Thumbnail, HasAOneTexelBlackFrame) {
    const RgbImage white = SolidImage(300, 400, 255, 255, 255);
    const Texel shownWhite{0.0f, 0.0f, 0.0f, 1.0f};
    ThumbnailSize size;
    const std::vector<float> texels = Fill(white, size);
    ASSERT_EQ(size.width, 48);
    for (int row = 0; row < size.height; ++row) {
        for (int column = 0; column < size.width; ++column) {
            // The frame is the first and last row and column; everything inside shows white,
            // stored as zeros.
            const bool inFrame =
                row < 1 || row >= size.height - 1 || column < 1 || column >= size.width - 1;
            ASSERT_EQ(TexelAt(texels, size, row, column), inFrame ? kShownBlack : shownWhite)
                << row << ", " << column;
        }
    }
}

// The thin side of an extreme image is raised to the minimum and sampled across the whole
// image; the frame stays inside the texels.
TEST(Thumbnail, AnExtremeAspectKeepsAFewTexelsAndItsFrameInsideTheBuffer) {
    // The 1000×10 image becomes 64×4. Rows 0 and 3 are frame, row 1 samples the blue top half and
    // row 2 the green bottom half.
    RgbImage stripe = SolidImage(1000, 10, 0, 0, 255);
    for (int x = 0; x < 1000; ++x) // the lower half green
        for (int y = 5; y < 10; ++y)
            stripe.rgb[3 * (y * 1000 + x) + 1] = 255, stripe.rgb[3 * (y * 1000 + x) + 2] = 0;
    ThumbnailSize size;
    const std::vector<float> texels = Fill(stripe, size);
    ASSERT_EQ(size.height, ThumbnailSize::kMinimumSide);
    EXPECT_EQ(TexelAt(texels, size, 1, 30), (Texel{1.0f, 1.0f, 0.0f, 1.0f})); // blue
    EXPECT_EQ(TexelAt(texels, size, 2, 30), (Texel{1.0f, 0.0f, 1.0f, 1.0f})); // green
    EXPECT_EQ(TexelAt(texels, size, 3, 30), kShownBlack);
}

TEST(ImageNode, TheDrawnBoxKeepsTheThumbnailAspectInsideTheUnitSquare) {
    struct Case {
        int textureWidth, textureHeight;
        float x, y;
        float halfWidth, halfHeight, drawX, drawY;
    };
    // A 48×64 texture narrows the half width to 0.75·0.05. A box that would leave the unit square
    // is moved in, so x 0.01 draws at 0.05 and y 0.99 at 0.95. A 64×4 texture gives a half height
    // of 0.05/16.
    const Case cases[] = {
        {48, 64, 0.5f, 0.5f, 0.75f * 0.05f, 0.05f, 0.5f, 0.5f},
        {64, 48, 0.5f, 0.5f, 0.05f, 0.75f * 0.05f, 0.5f, 0.5f},
        {64, 64, 0.5f, 0.5f, 0.05f, 0.05f, 0.5f, 0.5f},
        {64, 64, 0.01f, 0.99f, 0.05f, 0.05f, 0.05f, 0.95f},
        {64, 4, 0.99f, 0.001f, 0.05f, 0.05f / 16, 0.95f, 0.05f / 16},
    };
    for (const Case& c : cases) {
        ImageNode node;
        node.setTextureWidth(c.textureWidth);
        node.setTextureHeight(c.textureHeight);
        node.setHalfWidth(0.05f);
        node.setHalfHeight(0.05f);
        node.setX(c.x);
        node.setY(c.y);
        EXPECT_FLOAT_EQ(node.drawHalfWidth(), c.halfWidth)
            << c.textureWidth << "x" << c.textureHeight;
        EXPECT_FLOAT_EQ(node.drawHalfHeight(), c.halfHeight);
        EXPECT_FLOAT_EQ(node.drawX(), c.drawX);
        EXPECT_FLOAT_EQ(node.drawY(), c.drawY);
    }
}

TEST(ImageLayout, TheSelectedOnlyModesFilter) {
    ImageViewState view;
    ImageLayout layout([] { return 0.5; });
    // Only the modes named Selected set filterActive; All and Rainfall do not.
    const std::pair<ItemLayout, bool> filters[] = {
        {ItemLayout::All, false},         {ItemLayout::Selected, true},
        {ItemLayout::SelectedGrid, true}, {ItemLayout::SelectedReMds, true},
        {ItemLayout::Rainfall, false},    {ItemLayout::SelectedRainfall, true}};
    for (auto [mode, filtered] : filters) {
        view.setItemLayout(mode);
        layout.follow(view);
        EXPECT_EQ(layout.layoutMode(), mode);
        EXPECT_EQ(layout.filterActive(), filtered) << static_cast<int>(mode);
    }
}

} // namespace
