#include "display/Mipmaps.h"
#include "display/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

std::vector<std::pair<int, int>> Sizes(const std::vector<MipmapLevel>& levels) {
    std::vector<std::pair<int, int>> sizes;
    for (const MipmapLevel& level : levels)
        sizes.emplace_back(level.width, level.height);
    return sizes;
}

// An RGBA image whose red channel is `red` (row 0 first) and whose other channels are 1.
std::vector<float> RedImage(const std::vector<float>& red) {
    std::vector<float> texels;
    for (float value : red)
        texels.insert(texels.end(), {value, 1.0f, 1.0f, 1.0f});
    return texels;
}

TEST(ReducedLevels, HalveEachSideDownToOneByOne) {
    const std::vector<float> texels(48 * 64 * 4, 0.5f);
    EXPECT_THAT(
        Sizes(ReducedLevels(48, 64, texels.data())),
        ElementsAre(Pair(24, 32), Pair(12, 16), Pair(6, 8), Pair(3, 4), Pair(1, 2), Pair(1, 1)));
    EXPECT_THAT(Sizes(ReducedLevels(3, 4, texels.data())), ElementsAre(Pair(1, 2), Pair(1, 1)));
    EXPECT_TRUE(ReducedLevels(1, 1, texels.data()).empty());
}

TEST(ReducedLevels, AverageEveryTexelIncludingTheLastRowAndColumnOfOddSides) {
    // 3 x 4: the one column of level 1 averages all three columns of each row pair.
    const std::vector<float> image = RedImage({0, 0, 0, //
                                               0, 0, 0, //
                                               0, 0, 0, //
                                               3, 6, 9});
    const std::vector<MipmapLevel> levels = ReducedLevels(3, 4, image.data());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_THAT(levels[0].texels, ElementsAre(0, 1, 1, 1, 3, 1, 1, 1));
    EXPECT_THAT(levels[1].texels, ElementsAre(1.5, 1, 1, 1));
}

TEST(ReducedLevels, ByteLevelsStayWithinOneStepOfTheFloatChain) {
    // Odd and even sides, and texels of every byte value, some exactly between two steps.
    for (const auto& [width, height] : {std::pair{37, 10}, std::pair{64, 64}, std::pair{3, 4}}) {
        std::vector<std::uint8_t> bytes(static_cast<size_t>(width) * height * 4);
        std::vector<float> floats(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>((i * 97 + i / 7 * 13) % 256);
            floats[i] = bytes[i] / 255.0f;
        }
        const std::vector<ByteMipmapLevel> reduced = ReducedLevels(width, height, bytes.data());
        const std::vector<MipmapLevel> expected = ReducedLevels(width, height, floats.data());
        ASSERT_EQ(reduced.size(), expected.size());
        for (size_t level = 0; level < reduced.size(); ++level) {
            ASSERT_EQ(reduced[level].width, expected[level].width);
            ASSERT_EQ(reduced[level].height, expected[level].height);
            for (size_t i = 0; i < reduced[level].texels.size(); ++i)
                ASSERT_LE(std::abs(reduced[level].texels[i] - TexelByte(expected[level].texels[i])),
                          1)
                    << width << " x " << height << ", level " << level + 1 << ", channel " << i;
        }
    }
    // An average halfway between two steps goes to the even one (0.5 to 0, 1.5 to 2), as the
    // graphics library rounds float texels.
    const std::vector<std::uint8_t> pair = {0, 0, 0, 0, 1, 1, 1, 1};
    EXPECT_THAT(ReducedLevels(2, 1, pair.data())[0].texels, ElementsAre(0, 0, 0, 0));
    const std::vector<std::uint8_t> odd = {0, 0, 0, 0, 3, 3, 3, 3};
    EXPECT_THAT(ReducedLevels(2, 1, odd.data())[0].texels, ElementsAre(2, 2, 2, 2));
}

} // namespace
