#include "layout/PresenceSets.h"

#include <gtest/gtest.h>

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
