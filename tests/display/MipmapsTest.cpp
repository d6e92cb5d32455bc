#include "display/Mipmaps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

} // namespace
