#include "manager/ItemNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

ItemNames Read(const std::vector<std::pair<int, std::string>>& items) {
    ItemNames names;
    for (const auto& [id, name] : items)
        names.add(id, name);
    names.finish();
    return names;
}

} // namespace

// The lookups find the first row of an id or a name, whether the reading gave them in order or
// not, and npos for what it did not give, at both ends and between.
TEST(ItemNamesTest, FindsTheFirstRowOfAnIdOrANameInAnyOrder) {
    const std::vector<std::pair<int, std::string>> inOrder = {
        {2, "a.jpg"}, {4, "b.jpg"}, {4, "c.jpg"}, {7, "c.jpg"}, {9, "d.jpg"}};
    const std::vector<std::pair<int, std::string>> shuffled = {
        {9, "d.jpg"}, {4, "c.jpg"}, {2, "a.jpg"}, {7, "c.jpg"}, {4, "b.jpg"}};
    struct Case {
        const std::vector<std::pair<int, std::string>>* items;
        int id;
        std::size_t idRow;
        std::string name;
        std::size_t nameRow;
    };
    const std::size_t none = ItemNames::npos;
    const std::vector<Case> cases = {
        {&inOrder, 2, 0, "a.jpg", 0},        {&inOrder, 4, 1, "c.jpg", 2},
        {&inOrder, 9, 4, "d.jpg", 4},        {&inOrder, 1, none, "0.jpg", none},
        {&inOrder, 5, none, "bb.jpg", none}, {&inOrder, 10, none, "e.jpg", none},
        {&shuffled, 4, 1, "c.jpg", 1},       {&shuffled, 2, 2, "b.jpg", 4},
        {&shuffled, 9, 0, "d.jpg", 0},       {&shuffled, 3, none, "", none},
    };
    for (const Case& c : cases) {
        const ItemNames names = Read(*c.items);
        const bool ordered = c.items == &inOrder;
        EXPECT_EQ(names.rowOfId(c.id), c.idRow) << c.id << (ordered ? " in order" : " shuffled");
        EXPECT_EQ(names.rowOfName(c.name), c.nameRow)
            << c.name << (ordered ? " in order" : " shuffled");
    }
    EXPECT_EQ(ItemNames().rowOfId(0), ItemNames::npos);
    EXPECT_EQ(ItemNames().rowOfName(""), ItemNames::npos);
}

// A reading after another finds only its own rows.
TEST(ItemNamesTest, AReadingAgainForgetsTheOrderOfTheOneBefore) {
    ItemNames names = Read({{5, "z.jpg"}, {1, "y.jpg"}});
    ASSERT_EQ(names.rowOfName("y.jpg"), 1u);
    names.clear();
    names.add(1, "a.jpg");
    names.add(3, "y.jpg");
    names.finish();
    EXPECT_EQ(names.rowOfName("y.jpg"), 1u);
    EXPECT_EQ(names.rowOfId(3), 1u);
    EXPECT_EQ(names.rowOfId(5), ItemNames::npos);
}
