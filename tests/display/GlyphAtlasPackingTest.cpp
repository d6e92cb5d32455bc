#include "display/GlyphAtlasPacking.h"
#include "display/Mipmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using Texel = std::array<float, 4>;
using Patch = GlyphAtlasPacking::Patch;

// A glyph whose texels tell where they come from: (glyph, x, y, 1).
std::vector<float> TellingTexels(int glyph, int width, int height) {
    std::vector<float> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texels.insert(texels.end(), {static_cast<float>(glyph), static_cast<float>(x),
                                         static_cast<float>(y), 1.0f});
    return texels;
}

Texel At(const float* texels, int width, int x, int y) {
    const float* texel = texels + (static_cast<size_t>(y) * width + x) * 4;
    return {texel[0], texel[1], texel[2], texel[3]};
}

// The pages as the canvas would hold them after uploading every block: page, level, texels.
class UploadedPages {
public:
    void write(const GlyphAtlasPacking& packing, int page,
               const std::vector<GlyphAtlasPacking::TexelBlock>& blocks) {
        while (static_cast<int>(levels_.size()) < packing.pageCount()) {
            const int made = static_cast<int>(levels_.size());
            levels_.emplace_back();
            for (int level = 0; level <= packing.lastLevel(made); ++level) {
                const int side = packing.pageSide() >> level;
                levels_.back().emplace_back(static_cast<size_t>(side) * side * 4, -1.0f);
            }
        }
        for (const GlyphAtlasPacking::TexelBlock& block : blocks) {
            std::vector<float>& target = levels_.at(page).at(block.level);
            const int side = packing.pageSide() >> block.level;
            ASSERT_GE(block.x, 0);
            ASSERT_GE(block.y, 0);
            ASSERT_LE(block.x + block.width, side);
            ASSERT_LE(block.y + block.height, side);
            for (int y = 0; y < block.height; ++y)
                std::copy_n(&block.texels[static_cast<size_t>(y) * block.width * 4],
                            static_cast<size_t>(block.width) * 4,
                            &target[(static_cast<size_t>(block.y + y) * side + block.x) * 4]);
        }
    }
    Texel at(const GlyphAtlasPacking& packing, int page, int level, int x, int y) const {
        return At(levels_.at(page).at(level).data(), packing.pageSide() >> level, x, y);
    }

private:
    std::vector<std::vector<std::vector<float>>> levels_;
};

struct Packed {
    AtlasHandle handle;
    std::vector<float> texels;
};

AtlasHandle Add(GlyphAtlasPacking& packing, UploadedPages& pages, int width, int height,
                const std::vector<float>& texels, int maxSide) {
    std::vector<GlyphAtlasPacking::TexelBlock> blocks;
    const AtlasHandle handle = packing.add(width, height, texels.data(), maxSide, blocks);
    Patch patch;
    if (packing.find(handle, patch))
        pages.write(packing, patch.page, blocks);
    return handle;
}

// Every texel that filtering reads around a glyph at any level, one beyond its own extent
// where its cell leaves room for it, is the glyph's own, clamped to its edges, as a texture of
// its own would give it.
void ExpectEachGlyphReadsOnlyItself(const GlyphAtlasPacking& packing, const UploadedPages& pages,
                                    int width, int height, const std::vector<Packed>& glyphs) {
    const int cellWidth = PowerOfTwoAtLeast(width), cellHeight = PowerOfTwoAtLeast(height);
    const int side = packing.pageSide();
    for (const Packed& glyph : glyphs) {
        Patch patch;
        ASSERT_TRUE(packing.find(glyph.handle, patch));
        const int x0 = static_cast<int>(patch.s0 * side), y0 = static_cast<int>(patch.t0 * side);
        const std::vector<MipmapLevel> reduced = ReducedLevels(width, height, glyph.texels.data());
        for (int level = 0; level <= packing.lastLevel(patch.page); ++level) {
            const MipmapLevel own =
                level == 0
                    ? MipmapLevel{width, height, glyph.texels}
                    : reduced[std::min<size_t>(static_cast<size_t>(level), reduced.size()) - 1];
            const int cellW = cellWidth >> level, cellH = cellHeight >> level;
            const int cellX = x0 >> level, cellY = y0 >> level;
            // Room on the left and above where the neighbour's cell spares it.
            const int firstX = cellW - own.width >= 2 ? -1 : 0;
            const int firstY = cellH - own.height >= 2 ? -1 : 0;
            const int lastX = std::min(own.width, cellW - 1),
                      lastY = std::min(own.height, cellH - 1);
            for (int y = firstY; y <= lastY; ++y) {
                for (int x = firstX; x <= lastX; ++x) {
                    if (cellX + x < 0 || cellY + y < 0)
                        continue; // beyond the page's edge, which clamps to the same texel
                    SCOPED_TRACE(testing::Message() << "glyph " << glyph.texels[0] << ", level "
                                                    << level << ", at " << x << "," << y);
                    const Texel expected =
                        At(own.texels.data(), own.width, std::clamp(x, 0, own.width - 1),
                           std::clamp(y, 0, own.height - 1));
                    ASSERT_EQ(pages.at(packing, patch.page, level, cellX + x, cellY + y), expected);
                }
            }
        }
    }
}

// Glyphs of 20 x 30 texels, in 32 x 32 cells.
std::vector<AtlasHandle> PackGlyphs(GlyphAtlasPacking& packing, int count, int maxSide) {
    std::vector<AtlasHandle> glyphs;
    std::vector<GlyphAtlasPacking::TexelBlock> blocks;
    for (int i = 0; i < count; ++i)
        glyphs.push_back(packing.add(20, 30, TellingTexels(i, 20, 30).data(), maxSide, blocks));
    return glyphs;
}

} // namespace

// Atlas cells and label textures alike.
TEST(PowerOfTwoAtLeast, GivesTheSidesOfTexturesThatHoldAnExtent) {
    const std::pair<int, int> cases[] = {{0, 1},   {1, 1},   {2, 2},   {3, 4},
                                         {13, 16}, {21, 32}, {32, 32}, {33, 64}};
    for (const auto& [n, power] : cases)
        EXPECT_EQ(PowerOfTwoAtLeast(n), power) << n;
}

TEST(GlyphAtlasPacking, PutsGlyphsOfOneSizeInPowerOfTwoCellsOfTheirOwnPages) {
    GlyphAtlasPacking packing;
    const std::vector<AtlasHandle> glyphs = PackGlyphs(packing, 5, 100);
    EXPECT_EQ(packing.pageSide(), 64) << "the largest power of two within the limit";
    const float w = 20.0f / 64, h = 30.0f / 64, half = 0.5f;
    const Patch expected[] = {
        {0, 0, 0, w, h},           {0, half, 0, half + w, h},
        {0, 0, half, w, half + h}, {0, half, half, half + w, half + h},
        {1, 0, 0, w, h}, // the fifth opens a page
    };
    for (int i = 0; i < 5; ++i) {
        Patch patch;
        ASSERT_TRUE(packing.find(glyphs[i], patch)) << i;
        EXPECT_EQ(patch.page, expected[i].page) << i;
        EXPECT_FLOAT_EQ(patch.s0, expected[i].s0) << i;
        EXPECT_FLOAT_EQ(patch.t0, expected[i].t0) << i;
        EXPECT_FLOAT_EQ(patch.s1, expected[i].s1) << i;
        EXPECT_FLOAT_EQ(patch.t1, expected[i].t1) << i;
    }
    EXPECT_EQ(packing.lastLevel(0), 5) << "down to the 32 x 32 cell's last texel";

    // Another size goes to a page of its own, though the second page has room.
    std::vector<GlyphAtlasPacking::TexelBlock> blocks(1);
    Patch other;
    ASSERT_TRUE(
        packing.find(packing.add(10, 3, TellingTexels(9, 10, 3).data(), 100, blocks), other));
    EXPECT_EQ(other.page, 2);
    EXPECT_EQ(packing.lastLevel(2), 2) << "16 x 4 cells";

    // What fits no page is refused, and writes nothing.
    const std::vector<float> wide = TellingTexels(0, 65, 1);
    EXPECT_FALSE(packing.add(65, 1, wide.data(), 100, blocks).valid());
    EXPECT_TRUE(blocks.empty());
    EXPECT_FALSE(packing.add(0, 4, wide.data(), 100, blocks).valid());
    EXPECT_EQ(packing.pageCount(), 3);

    GlyphAtlasPacking large;
    const std::vector<float> one = TellingTexels(0, 1, 1);
    EXPECT_TRUE(large.add(1, 1, one.data(), 16384, blocks).valid());
    EXPECT_EQ(large.pageSide(), 2048) << "pages stay small enough to fill";
}

TEST(GlyphAtlasPacking, AFreedCellTakesTheNextGlyphOfItsSizeAndForgottenHandlesFindNothing) {
    GlyphAtlasPacking packing;
    const std::vector<AtlasHandle> glyphs = PackGlyphs(packing, 4, 64);
    Patch freed;
    ASSERT_TRUE(packing.find(glyphs[2], freed));
    packing.remove(glyphs[2]);
    packing.remove(glyphs[2]);
    Patch patch;
    EXPECT_FALSE(packing.find(glyphs[2], patch));
    EXPECT_FALSE(packing.find(AtlasHandle(), patch));
    EXPECT_FALSE(packing.find(AtlasHandle{99}, patch));

    ASSERT_TRUE(packing.find(PackGlyphs(packing, 1, 64)[0], patch));
    EXPECT_EQ(packing.pageCount(), 1);
    EXPECT_EQ(patch.s0, freed.s0);
    EXPECT_EQ(patch.t0, freed.t0);
    for (const AtlasHandle kept : {glyphs[0], glyphs[1], glyphs[3]})
        EXPECT_TRUE(packing.find(kept, patch));

    packing.clear();
    EXPECT_EQ(packing.pageCount(), 0);
    EXPECT_FALSE(packing.find(glyphs[0], patch));
}

// The spare texels: each glyph's left column and top row lie in its neighbours' last column
// and row, so that filtering at its edges reads its own texels at every level, also after a
// cell is filled again with another glyph.
TEST(GlyphAtlasPacking, FilteringAtAGlyphsEdgesReadsOnlyItsOwnTexelsAtEveryLevel) {
    const struct { int width, height; } sizes[] = {{5, 6}, {3, 3}, {7, 2}};
    for (const auto [width, height] : sizes) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        GlyphAtlasPacking packing;
        UploadedPages pages;
        std::vector<Packed> glyphs;
        // Two rows of four cells and part of a third, in pages four cells wide.
        const int maxSide = 4 * std::max(PowerOfTwoAtLeast(width), PowerOfTwoAtLeast(height));
        for (int i = 0; i < 10; ++i) {
            std::vector<float> texels = TellingTexels(i, width, height);
            glyphs.push_back({Add(packing, pages, width, height, texels, maxSide), texels});
        }
        ExpectEachGlyphReadsOnlyItself(packing, pages, width, height, glyphs);

        packing.remove(glyphs[5].handle);
        glyphs[5].texels = TellingTexels(50, width, height);
        glyphs[5].handle = Add(packing, pages, width, height, glyphs[5].texels, maxSide);
        ExpectEachGlyphReadsOnlyItself(packing, pages, width, height, glyphs);
    }
}
