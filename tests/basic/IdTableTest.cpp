#include "basic/IdTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> contents(const IdTable<int>& table) {
    std::vector<std::pair<int, int>> out;
    table.forEach([&](int id, int value) { out.emplace_back(id, value); });
    return out;
}

std::vector<std::pair<int, int>> contents(const std::map<int, int>& map) {
    return {map.begin(), map.end()};
}

} // namespace

// Random stores, overwrites and erases over ids of every kind (dense from 0, scattered large
// ones, negative ones, and ids the array comes to cover later) behave as an ordered map.
TEST(IdTable, BehavesAsAnOrderedMapForIdsOfEveryKind) {
    struct Pattern {
        const char* name;
        int low, high;
        bool descending; // from high down, so that the array grows over ids in the map
    };
    const Pattern patterns[] = {{"dense", 0, 300, false},
                                {"descending", 0, 5000, true},
                                {"scattered", -1000000, 2000000000, false}};
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> idOf(pattern.low, pattern.high);
        IdTable<int> table;
        std::map<int, int> expected;
        for (int step = 0; step < 4000; ++step) {
            const int id = pattern.descending ? pattern.high - step : idOf(random);
            if (step % 5 == 4) {
                table.erase(id);
                expected.erase(id);
            } else {
                table.set(id, step);
                expected[id] = step;
            }
            ASSERT_EQ(table.size(), expected.size());
            const int* found = table.find(id);
            ASSERT_EQ(found != nullptr, expected.count(id) > 0);
            if (found) {
                ASSERT_EQ(*found, step);
            }
        }
        EXPECT_EQ(contents(table), contents(expected));
        for (const auto& entry : expected)
            ASSERT_TRUE(table.contains(entry.first)) << entry.first;
        EXPECT_FALSE(table.contains(pattern.high + 1));

        table.clear();
        EXPECT_TRUE(table.empty());
        EXPECT_TRUE(contents(table).empty());
        table.set(3, 9);
        EXPECT_EQ(contents(table), (std::vector<std::pair<int, int>>{{3, 9}}));
    }
}
