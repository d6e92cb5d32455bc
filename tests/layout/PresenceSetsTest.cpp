#include "layout/PresenceSets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(PresenceSets, ItemsAreAlikeByTheFeaturesTheyShare) {
    // Item 0 in features 0, 1 and 70 (the second word), 1 in 0 and 70, 2 in 5, 3 in none.
    PresenceSets sets(4, 80);
    for (int feature : {0, 1, 70, 70})
        sets.markPresent(0, feature);
    sets.markPresent(1, 0);
    sets.markPresent(1, 70);
    sets.markPresent(2, 5);
    ASSERT_EQ(sets.count(), 4);
    EXPECT_EQ(sets.presentCount(0), 3) << "marked twice, counted once";
    const struct {
        long a, b;
        double distance;
    } cases[] = {
        {0, 1, 1 - (2.0 / 3 + 2.0 / 2) / 2},
        {1, 0, 1 - (2.0 / 3 + 2.0 / 2) / 2},
        {0, 0, 0.0},
        {0, 2, 1.0},  // nothing shared
        {2, 3, 0.75}, // present somewhere and nowhere: the lone distance
        {3, 3, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "-" << c.b);
        EXPECT_DOUBLE_EQ(sets.distance(c.a, c.b, 0.75), c.distance);
    }

    const PresenceDistances all(sets, 0.75);
    EXPECT_EQ(all.count(), 4);
    EXPECT_DOUBLE_EQ(all.between(2, 3), 0.75);
    const PresenceDistances some(sets, 0.5, {3, 2});
    EXPECT_EQ(some.count(), 2);
    EXPECT_DOUBLE_EQ(some.between(0, 1), 0.5);
}

// A layout renumbers its points: the copy holds point p as point order[p] of the original, of
// all items and of some, and outlives the sets it was made from only as far as it owns them.
TEST(PresenceSets, RenumberedDistancesFollowTheNewOrder) {
    auto sets = std::make_unique<PresenceSets>(5, 70);
    for (long a = 0; a < 5; ++a)
        for (int feature = 0; feature <= a * 16; feature += 8)
            sets->markPresent(a, feature);
    const PresenceDistances all(*sets, 0.75);
    const PresenceDistances some(*sets, 0.5, {4, 2, 0});
    const std::vector<int> allOrder{3, 0, 4, 1, 2}, someOrder{2, 0, 1};
    std::vector<std::vector<double>> allExpected(5, std::vector<double>(5)),
        someExpected(3, std::vector<double>(3));
    for (int p = 0; p < 5; ++p)
        for (int q = 0; q < 5; ++q)
            allExpected[p][q] = all.between(allOrder[p], allOrder[q]);
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q)
            someExpected[p][q] = some.between(someOrder[p], someOrder[q]);
    const std::unique_ptr<PointDistances> allRenumbered = all.renumbered(allOrder);
    const std::unique_ptr<PointDistances> someRenumbered = some.renumbered(someOrder);
    sets.reset();
    ASSERT_EQ(allRenumbered->count(), 5);
    ASSERT_EQ(someRenumbered->count(), 3);
    for (int p = 0; p < 5; ++p)
        for (int q = 0; q < 5; ++q)
            EXPECT_EQ(allRenumbered->between(p, q), allExpected[p][q]) << p << " " << q;
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q)
            EXPECT_EQ(someRenumbered->between(p, q), someExpected[p][q]) << p << " " << q;
    const int partners[] = {4, 3, 0};
    float lengths[3];
    allRenumbered->toPartners(1, 3, partners, lengths);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(lengths[c], static_cast<float>(allExpected[1 + c][partners[c]])) << c;
}
