#include "basic/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(NaturalOrder, NumbersInNamesCountByTheirValue) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"9", "10"},
        {"photo-2.jpg", "photo-10.jpg"},
        {"x1y2", "x1y10"},
        {"99999999999999999999", "100000000000000000000"}, // beyond any integer type
        {"7", "07"},                                       // equal values: fewer zeros first
        {"a07b2", "a7b3"},                                 // ... unless something later differs
        {"a", "a1"},
        {"", "0"},
        {"pear.png", "pear9.png"}, // a number sorts among the bytes where its digits would
        {"B", "a"},                // other bytes keep their order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " < " + c.after);
        EXPECT_TRUE(NaturalLess(c.before, c.after));
        EXPECT_FALSE(NaturalLess(c.after, c.before));
    }
    EXPECT_FALSE(NaturalLess("photo-12.jpg", "photo-12.jpg"));
    EXPECT_FALSE(NaturalLess("", ""));
}

TEST(NaturalOrder, SortsAListAsPeopleCount) {
    std::vector<std::string> names = {"1000", "10", "0", "100", "1", "2", "item-20", "item-3"};
    std::sort(names.begin(), names.end(), NaturalLess);
    EXPECT_EQ(names,
              (std::vector<std::string>{"0", "1", "2", "10", "100", "1000", "item-3", "item-20"}));
}

} // namespace
