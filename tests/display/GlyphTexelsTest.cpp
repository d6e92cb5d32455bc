#include "display/ColorScheme.h"
#include "display/GlyphTexelBuilder.h"
#include "display/HistogramTexels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Texel = std::array<float, 4>;

// The texel's channels as 0 to 1.
Texel At(const GlyphTexels& texels, int column, int row) {
    const std::uint8_t* t = &texels.texels[static_cast<size_t>(row * texels.width + column) * 4];
    return {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f};
}

Texel AtIndex(const GlyphTexels& texels, int index) {
    return At(texels, index % texels.width, index / texels.width);
}

// The texel that shows the colour: one minus its red, green and blue.
Texel Showing(const Color& c, float alpha) {
    return {1.0f - c.r, 1.0f - c.g, 1.0f - c.b, alpha};
}

// Within the rounding of an 8-bit channel.
void ExpectTexel(const Texel& got, const Texel& expected) {
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[k], expected[k], 0.5f / 255.0f + 1e-6f) << "channel " << k;
}

const Texel kBlack = {1, 1, 1, 1};
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class GlyphTexelsTest : public testing::Test {
protected:
    const ColorMap* palette() const { return scheme.map(ColorScheme::Palette, 0); }
    ColorScheme scheme;
};

TEST_F(GlyphTexelsTest, APixelGlyphShowsEachItemInItsPaletteColourOnBlack) {
    GlyphTexelBuilder builder(PixelStyle::Spiral, palette());
    const std::vector<float> values = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f,
                                       0.1f, 0.2f,  0.3f, 0.4f,  0.9f};
    const GlyphTexels& texels = builder.pixelGlyph(10, values.data());
    ASSERT_EQ(texels.width, 4);
    ASSERT_EQ(texels.height, 4);
    const PixelArrangement& arrangement = builder.arrangement();
    for (int i = 0; i < 10; ++i)
        ExpectTexel(AtIndex(texels, arrangement.texelOf[i]), Showing(palette()->map(values[i]), 1));
    for (int empty : arrangement.emptyTexels)
        ExpectTexel(AtIndex(texels, empty), kBlack);

    // A later column of the builder overwrites every item texel; a NaN shows as 0.
    std::vector<float> second(10, 1.0f);
    second[0] = kNaN;
    builder.pixelGlyph(10, second.data());
    ExpectTexel(At(texels, 2, 2), Showing(palette()->map(0.0f), 1));
    ExpectTexel(At(texels, 2, 1), Showing(palette()->map(1.0f), 1));
}

TEST_F(GlyphTexelsTest, BinaryGlyphsColourSelectedAndUnselectedHalves) {
    GlyphTexelBuilder builder(PixelStyle::Horizontal, palette());
    const RankMap selection = {{3, 0}, {4, 1}};
    const std::vector<int> ids = {0, 1, 2, 3, 4, 5};
    const std::vector<float> values = {1.0f, 0.0f, 0.5f, 1.0f, 0.0f, kNaN};
    const GlyphTexels& texels = builder.binaryGlyph(6, values.data(), ids.data(), &selection);
    ExpectTexel(AtIndex(texels, 0), {0, 1, 1, 1});       // unselected 1: red
    ExpectTexel(AtIndex(texels, 1), {0.5, 0.5, 0.5, 1}); // unselected 0: grey
    ExpectTexel(AtIndex(texels, 3), {1, 1, 0, 1});       // selected 1: blue
    ExpectTexel(AtIndex(texels, 4), {0.3, 0.3, 0, 1});   // selected 0: light blue

    // An item of exactly 0.5 (or NaN) gets the lower colour, not what the buffer held from the
    // previous column.
    const std::vector<float> ones(6, 1.0f);
    builder.binaryGlyph(6, ones.data(), ids.data(), &selection);
    builder.binaryGlyph(6, values.data(), ids.data(), &selection);
    ExpectTexel(AtIndex(texels, 2), {0.5, 0.5, 0.5, 1});
    ExpectTexel(AtIndex(texels, 5), {0.5, 0.5, 0.5, 1});

    // Without item ids nothing is selected.
    builder.binaryGlyph(6, values.data(), nullptr, &selection);
    ExpectTexel(AtIndex(texels, 3), {0, 1, 1, 1});
}

// The value axis points up, as a plot's does: row 0, the glyph's top edge, holds the largest
// values.
TEST_F(GlyphTexelsTest, ADensityGlyphDarkensItsCellsByTheirShareOfTheItems) {
    GlyphTexelBuilder builder(PixelStyle::Spiral, palette());
    std::vector<float> values(100, 0.9f), positions(100, 0.9f);
    for (int i = 0; i < 10; ++i) { // a tenth in cell (column 3, row 15)
        positions[i] = 0.1f;
        values[i] = 0.5f;
    }
    for (int i = 10; i < 15; ++i) { // five in cell (column 31, row 31), two of them out of range
        positions[i] = i < 12 ? 1.5f : 0.99f;
        values[i] = i < 12 ? -0.2f : 0.0f;
    }
    values[20] = kNaN; // at the bottom row of its column
    positions[20] = 0.5f;
    values[21] = 1.0f; // at the top row
    positions[21] = 0.0f;
    const GlyphTexels& texels = builder.densityGlyph(100, values.data(), positions.data());
    ASSERT_EQ(texels.width, 32);
    ASSERT_EQ(texels.height, 32);
    ExpectTexel(At(texels, 3, 15), {1, 1, 1, 1});
    ExpectTexel(At(texels, 31, 31), {0.5, 0.5, 0.5, 1});
    ExpectTexel(At(texels, 16, 31), {0.1f, 0.1f, 0.1f, 1});
    ExpectTexel(At(texels, 0, 0), {0.1f, 0.1f, 0.1f, 1});
    ExpectTexel(At(texels, 0, 31), {0.3f, 0, 0, 0.5f}); // empty: half-transparent light cyan
}

// A mask lays its colour over the cells whose items it all masks, at its transparency; a cell
// that holds an item the mask leaves, and an empty one, stay as they were.
TEST_F(GlyphTexelsTest, APlottedGlyphShowsTheMaskInTheCellsOfTheMaskedItems) {
    GlyphTexelBuilder builder(PixelStyle::Spiral, palette());
    const std::vector<float> values = {0.9f, 0.9f, 0.1f, 0.5f, 0.9f, 0.9f};
    const std::vector<float> positions = {0.1f, 0.1f, 0.9f, 0.5f, 0.3f, 0.3f};
    const std::vector<float> highlight = {1.0f, 1.0f, kNaN, 0.5f, 0.0f, 1.0f};
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const GlyphTexels& density = builder.densityGlyph(6, values.data(), positions.data());
    const Texel unmasked = At(density, 28, 28);
    const Texel mixed = At(density, 9, 3);
    builder.maskDensityCells(6, highlight.data(), values.data(), positions.data(), red, 1.0f);
    ExpectTexel(At(density, 3, 3), Showing(red, 1.0f));   // items 0 and 1, both masked
    ExpectTexel(At(density, 28, 28), unmasked);           // item 2, NaN flag: not masked
    ExpectTexel(At(density, 16, 15), Showing(red, 1.0f)); // item 3, flag 0.5
    ExpectTexel(At(density, 9, 3), mixed);                // items 4 and 5, one left by the mask
    ExpectTexel(At(density, 0, 31), {0.3f, 0, 0, 0.5f});

    // Half transparent: half the mask colour over the cell's own.
    builder.densityGlyph(6, values.data(), positions.data());
    const Texel before = At(density, 16, 15);
    builder.maskDensityCells(6, highlight.data(), values.data(), positions.data(), red, 0.5f);
    const Texel mask = Showing(red, 1.0f);
    ExpectTexel(At(density, 16, 15), {(before[0] + mask[0]) / 2, (before[1] + mask[1]) / 2,
                                      (before[2] + mask[2]) / 2, 1});

    // A scatter glyph of 4 items is 2 x 2 texels, y pointing up.
    const std::vector<float> x = {0.1f, 0.9f, 0.1f, 0.9f}, y = {0.1f, 0.1f, 0.9f, 0.9f};
    const std::vector<float> flags = {1.0f, 0.0f, kNaN, 0.5f};
    const GlyphTexels& scatter = builder.scatterGlyph(4, values.data(), x.data(), y.data());
    builder.maskScatterCells(4, flags.data(), x.data(), y.data(), red, 1.0f);
    ExpectTexel(At(scatter, 0, 1), Showing(red, 1.0f)); // item 0 at the lower left
    ExpectTexel(At(scatter, 1, 0), Showing(red, 1.0f)); // item 3 at the upper right
    const Color item1 = palette()->map(values[1]);
    ExpectTexel(At(scatter, 1, 1), Showing(item1, item1.a));
}

TEST_F(GlyphTexelsTest, AScatterGlyphPlacesEveryItemOnASquareOfTheRootOfTheCount) {
    GlyphTexelBuilder builder(PixelStyle::Spiral, palette());
    std::vector<float> values(30), x(30), y(30);
    for (int i = 0; i < 30; ++i) {
        values[i] = i / 29.0f;
        x[i] = (i % 5) / 5.0f + 0.1f;
        y[i] = (i / 6) / 5.0f + 0.1f;
    }
    x[29] = kNaN;
    const GlyphTexels& texels = builder.scatterGlyph(30, values.data(), x.data(), y.data());
    ASSERT_EQ(texels.width, 5);
    ASSERT_EQ(texels.height, 5);
    auto shows = [&](int i) {
        const Color c = palette()->map(values[i]);
        return Showing(c, c.a);
    };
    // y points up: the first row is the top one.
    for (int i = 0; i < 24; ++i) { // the last item of each cell covers the others
        if ((i + 5) / 6 != i / 6)
            ExpectTexel(At(texels, i % 5, 4 - i / 6), shows(i));
    }
    // Item 29 lies at x 0: a NaN counts as 0.
    ExpectTexel(At(texels, 0, 0), shows(29));
}

// Items 1 and 3 of four in the selection: only they are drawn or counted.
TEST_F(GlyphTexelsTest, EveryKindOfGlyphShowsOnlyTheItemsOfASelection) {
    GlyphTexelBuilder builder(PixelStyle::Spiral, palette());
    const std::vector<float> values = {0.1f, 0.4f, 0.6f, 0.9f};
    const std::vector<float> x = {0.1f, 0.9f, 0.1f, 0.9f}, y = {0.1f, 0.1f, 0.9f, 0.9f};
    const std::vector<int> ids = {10, 11, 12, 13};
    const RankMap chosen{{11, 0}, {13, 1}};
    const ItemFlags selection(&chosen);
    const KeptItems kept(ids.data(), selection);

    const GlyphTexels& pixels = builder.pixelGlyph(4, values.data(), kept);
    const PixelArrangement& arrangement = builder.arrangement();
    for (int i = 0; i < 4; ++i)
        ExpectTexel(AtIndex(pixels, arrangement.texelOf[i]),
                    i % 2 ? Showing(palette()->map(values[i]), 1) : kBlack);

    const GlyphTexels& scatter = builder.scatterGlyph(4, values.data(), x.data(), y.data(), kept);
    const Texel white = {0, 0, 0, 1};
    ExpectTexel(At(scatter, 0, 1), white); // item 0 at the lower left
    ExpectTexel(At(scatter, 1, 1), Showing(palette()->map(values[1]), palette()->map(0.4f).a));

    // Each kept item is half of the kept ones: its cell is black, the others' empty.
    const GlyphTexels& density = builder.densityGlyph(4, values.data(), x.data(), kept);
    const int side = GlyphTexelBuilder::kDensitySide;
    ExpectTexel(
        At(density, static_cast<int>(0.9f * side), side - 1 - static_cast<int>(0.4f * side)),
        kBlack);
    ExpectTexel(
        At(density, static_cast<int>(0.1f * side), side - 1 - static_cast<int>(0.1f * side)),
        Texel{0.3f, 0.0f, 0.0f, 0.5f});

    // No selection keeps every item.
    const RankMap none;
    const ItemFlags noFlags(&none);
    builder.pixelGlyph(4, values.data(), KeptItems(ids.data(), noFlags));
    ExpectTexel(AtIndex(pixels, arrangement.texelOf[0]), Showing(palette()->map(values[0]), 1));
}

TEST_F(GlyphTexelsTest, AMaskGlyphShowsTheHighlightedItemsInTheMaskColour) {
    GlyphTexelBuilder builder(PixelStyle::Horizontal, palette());
    const std::vector<float> highlight = {1.0f, 0.0f, 0.5f, kNaN};
    const GlyphTexels& texels =
        builder.maskGlyph(4, highlight.data(), Color(0.2f, 0.4f, 0.6f, 1.0f), 0.7f);
    ExpectTexel(AtIndex(texels, 0), {0.8f, 0.6f, 0.4f, 0.7f});
    ExpectTexel(AtIndex(texels, 1), {0, 0, 0, 0});
    ExpectTexel(AtIndex(texels, 2), {0.8f, 0.6f, 0.4f, 0.7f});
    ExpectTexel(AtIndex(texels, 3), {0, 0, 0, 0});
}

TEST_F(GlyphTexelsTest, EmptyColumnsGiveOneTexelGlyphs) {
    GlyphTexelBuilder builder(PixelStyle::Spiral, palette());
    EXPECT_EQ(builder.pixelGlyph(0, nullptr).texels.size(), 4u);
    EXPECT_EQ(builder.scatterGlyph(0, nullptr, nullptr, nullptr).width, 1);
    EXPECT_EQ(builder.densityGlyph(0, nullptr, nullptr).width, 32);
}

TEST(HistogramTexelsTest, SixteenClassesMakeThreeRowsOfSevenCells) {
    ColorScheme scheme;
    std::vector<int> counts(16, 0);
    counts[0] = 40; // the largest: step 9
    counts[1] = 20; // half of it: step 4
    counts[15] = 4; // step 0
    GlyphTexels texels;
    HistogramTexels::build(16, counts.data(), 40, scheme, texels);
    ASSERT_EQ(texels.width, 62);
    ASSERT_EQ(texels.height, 74);

    auto cellTexel = [&](int bin, int dx, int dy) {
        return At(texels, (bin % 7) * 9 + dx, (bin / 7) * 25 + dy);
    };
    const Color top = scheme.color(ColorScheme::HistogramSteps, 9);
    const Color half = scheme.color(ColorScheme::HistogramSteps, 4);
    const Color low = scheme.color(ColorScheme::HistogramSteps, 0);
    for (auto [dx, dy] : {std::pair{0, 0}, {7, 23}, {3, 12}}) {
        ExpectTexel(cellTexel(0, dx, dy), Showing(top, top.a));
        ExpectTexel(cellTexel(1, dx, dy), Showing(half, half.a));
        ExpectTexel(cellTexel(15, dx, dy), Showing(low, low.a));
        ExpectTexel(cellTexel(2, dx, dy), kBlack);  // no items
        ExpectTexel(cellTexel(16, dx, dy), kBlack); // past the last class
        ExpectTexel(cellTexel(20, dx, dy), kBlack);
    }
    // Gaps between the rows, between the columns and at their crossings are transparent.
    for (auto [x, y] : {std::pair{8, 0}, {0, 24}, {8, 24}, {53, 49}})
        ExpectTexel(At(texels, x, y), {1, 1, 1, 0});
}

TEST(HistogramTexelsTest, NoCountsGiveOneBlackRow) {
    ColorScheme scheme;
    GlyphTexels texels;
    HistogramTexels::build(0, nullptr, 0, scheme, texels);
    EXPECT_EQ(texels.width, 62);
    EXPECT_EQ(texels.height, 24);
    ExpectTexel(At(texels, 0, 0), kBlack);
}

} // namespace
