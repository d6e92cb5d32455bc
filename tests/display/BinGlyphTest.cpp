#include "BinTestSupport.h"

#include "display/BinBuilders.h"
#include "display/ColorScheme.h"
#include "display/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::Contains;

class BinGlyphTest : public ::testing::Test, public BinDisplayFixture {
protected:
    // The texel at (row, column) of the bin's glyph texture, as its texture stores it.
    Rgba texel(int bin, int row, int column) {
        TextureRecord record;
        EXPECT_TRUE(canvas.findImageTexture(TextureLayer::BinGlyphs, bin, record)) << bin;
        const std::vector<float>& texels = canvas.texels(record.name);
        const size_t at = (static_cast<size_t>(row) * record.textureWidth + column) * 4;
        return {texels[at], texels[at + 1], texels[at + 2], texels[at + 3]};
    }
    // What a texel holds to show the colour: one minus red, green and blue.
    static Rgba stored(const Color& shown) {
        return {1 - shown.r, 1 - shown.g, 1 - shown.b, shown.a};
    }
    static Rgba storedGreen(float green) { return stored(Color(0, green, 0, 1)); }
    Color valueColor(int offset) {
        return modes.colorScheme()->color(ColorScheme::BinValues, offset);
    }
    static void expectNear(const Rgba& actual, const Rgba& expected) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-6) << "channel " << i;
    }
};

// The index of a bin of five two-bin dimensions.
int BinOf(const BinCoordinates& c) {
    return c[0] * 16 + c[1] * 8 + c[2] * 4 + c[3] * 2 + c[4];
}

TEST_F(BinGlyphTest, GreenTellsTheLoadAndOneSquarePerDimensionTheCoordinate) {
    // Twelve occupied bins of 120 items: ten bins of 1 item, one of 10 (the average) and one
    // of 100 (ten times the average).
    const BinCoordinates full{1, 0, 1, 1, 0}, average{0, 1, 1, 0, 1};
    std::vector<BinCoordinates> items(100, full);
    items.insert(items.end(), 10, average);
    for (int i = 0; i < 10; ++i)
        items.push_back({0, i >> 3 & 1, i >> 2 & 1, i >> 1 & 1, i & 1});
    ASSERT_TRUE(openDataset({2, 2, 2, 2, 2}, items));
    drawFrame();
    ASSERT_EQ(canvas.textureIds(TextureLayer::BinGlyphs).size(), 12u);

    // Five dimensions: squares in 3 rows of 2, in a texture 20 wide and 30 high.
    EXPECT_THAT(canvas.calls(),
                Contains("createImageTexture 2 " + std::to_string(BinOf(full)) + " 20x30"));

    expectNear(texel(BinOf(full), 0, 0), storedGreen(1.0f));
    expectNear(texel(BinOf(average), 0, 0), storedGreen(0.37f));
    expectNear(texel(BinOf({0, 0, 0, 0, 0}), 29, 19), storedGreen(0.3f + 0.7f * 0.01f));
    expectNear(texel(BinOf(average), 9, 9), storedGreen(0.37f)); // between the squares
    for (int dimension = 0; dimension < 5; ++dimension) {
        SCOPED_TRACE("dimension " + std::to_string(dimension));
        const int top = dimension / 2 * 10 + 3, left = dimension % 2 * 10 + 3;
        const Rgba square = stored(valueColor(full[dimension]));
        expectNear(texel(BinOf(full), top, left), square);
        expectNear(texel(BinOf(full), top + 3, left + 3), square);
        expectNear(texel(BinOf(full), top - 1, left), storedGreen(1.0f));
        expectNear(texel(BinOf(full), top, left + 4), storedGreen(1.0f));
    }
    // The sixth cell of the 3 x 2 grid has no dimension.
    expectNear(texel(BinOf(full), 24, 14), storedGreen(1.0f));
}

TEST_F(BinGlyphTest, CoordinatesBeyondThePaletteSpreadOverItsTenColours) {
    struct Case {
        int coordinate, binCount, offset;
    };
    for (const Case& c : {Case{0, 5, 0}, Case{9, 10, 9}, Case{10, 20, 5}, Case{19, 20, 9},
                          Case{39, 40, 9}, Case{99999, 100000, 9}, Case{3, 40, 0}}) {
        EXPECT_EQ(BinGlyphBuilder::valueColorOffset(c.coordinate, c.binCount), c.offset)
            << c.coordinate << " of " << c.binCount;
    }

    ASSERT_TRUE(openDataset({40}, {{39}, {20}}));
    drawFrame();
    expectNear(texel(39, 3, 3), stored(valueColor(9)));
    expectNear(texel(20, 3, 3), stored(valueColor(5)));
}

} // namespace
