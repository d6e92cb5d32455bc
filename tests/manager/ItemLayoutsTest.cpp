#include "ManagerFixtures.h"

#include "basic/UnitRandom.h"
#include "manager/DistanceTriangle.h"
#include "manager/ItemPresence.h"
#include "manager/Rainfall.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Items "0.jpg" to "3.jpg" over two dimensions: 0 is present in both, 1 in the first only,
// 2 and 3 in none.
const char* kPresence = "2 4 images\nx\ny\n0 1 5\n0 1 5\n0.jpg 0.9 0.8\n1.jpg 0.7 0.1\n"
                        "2.jpg 0.2 0.3\n3.jpg 0.5 0.5\n";

class ItemLayoutsTest : public ::testing::Test, protected ManagerFixture {
protected:
    ItemLayoutsTest() { SeedUnitRandom(11); }
    PositionMap& positions() { return manager.itemPositions(); }
    RankMap& selection() { return *manager.itemSelection(); }
    void sample(const char* name) {
        int index = -1;
        manager.setSampleImageByName(name, index);
    }
};

TEST_F(ItemLayoutsTest, ScalingPositionsAreComputedOnceAndReadBack) {
    for (const char* sample : {"cars", "breast_cancer"}) {
        SCOPED_TRACE(sample);
        const std::string base = sample;
        ASSERT_TRUE(openCopy((base + ".okc").c_str()));
        const size_t count = static_cast<size_t>(manager.itemCount());
        manager.setItemLayout(0);
        ASSERT_EQ(positions().size(), count);
        for (const auto& [item, point] : positions()) {
            ASSERT_GE(point.x, 0.01);
            ASSERT_LE(point.y, 0.99);
        }
        const auto distances = Lines(folder.read(base + ".iov"));
        ASSERT_EQ(distances.size(), count);
        EXPECT_EQ(distances[count - 1].size(), count);
        EXPECT_EQ(distances[3][3], 0.0);
        EXPECT_EQ(distances[3][7], distances[7][3]);
        const auto written = Lines(folder.read(base + ".ios"));
        ASSERT_EQ(written.size(), count + 1);
        EXPECT_EQ(written[0], std::vector<double>{static_cast<double>(count)});

        // A second open reads them: the same positions to the six digits written.
        const PositionMap computed = positions();
        DataManager again;
        ASSERT_TRUE(again.openDataset(folder.path(base + ".okc")));
        ASSERT_TRUE(again.loadItemPositions());
        ASSERT_EQ(again.itemPositions().size(), count);
        EXPECT_NEAR(again.itemPositions()[5].x, computed.at(5).x, 1e-5);
    }
}

TEST_F(ItemLayoutsTest, PositionFilesAreUsedAsTheyAreOrRecomputedWhenTheyDoNotFit) {
    ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
    file("p.ios", "4\n0.25 0.5\n0.75 0.5\n0.5 0.25\n0.5 0.75\n");
    ASSERT_TRUE(manager.loadItemPositions());
    EXPECT_EQ(positions().size(), 4u);
    EXPECT_DOUBLE_EQ(positions()[1].x, 0.75);
    EXPECT_FALSE(hasFile("p.iov")) << "used as it is";

    // Fewer items than the dataset has, or cut short.
    for (const char* misfit : {"2\n0.25 0.5\n0.75 0.5\n", "4\n0.25 0.5\n0.75"}) {
        SCOPED_TRACE(misfit);
        file("p.ios", misfit);
        std::filesystem::remove(folder.path("p.iov"));
        ASSERT_TRUE(manager.loadItemPositions());
        EXPECT_EQ(positions().size(), 4u);
        EXPECT_EQ(Lines(folder.read("p.ios")).size(), 5u); // replaced by a whole file
        EXPECT_TRUE(hasFile("p.iov"));
    }
}

TEST_F(ItemLayoutsTest, ItemsAreAlikeByTheDimensionsTheyArePresentIn) {
    ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
    ASSERT_TRUE(manager.loadItemPositions());
    const auto rows = Lines(folder.read("p.iov"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<double>{0, 0.25, 1, 1})); // 1 - (1/2 + 1/1) / 2
    EXPECT_EQ(rows[2], (std::vector<double>{1, 1, 0, 0}));    // 0.5 is not above one half
    EXPECT_EQ(folder.read("p.iov").substr(0, 11), "0 0.25 1 1 ");

    // Among selected items one present nowhere is halfway from one present somewhere.
    auto columns = manager.createColumnIterator(manager.dimensions());
    const std::vector<int> chosen = {3, 0, 9};
    const ItemPresence presence(*columns, &chosen);
    ASSERT_EQ(presence.count(), 3);
    EXPECT_EQ(presence.distance(0, 1, 0.5), 0.5);
    EXPECT_EQ(presence.distance(2, 0, 0.5), 0.0); // a position no block holds: absent
    EXPECT_EQ(presence.presentCount(1), 2);
}

// One item more than a distance triangle holds: the items go on a grid in id order, nothing is
// written beside the dataset, and the refusal is there to be told once.
TEST_F(ItemLayoutsTest, TooManyItemsToScaleGoOnAGridAndTheRefusalIsNoted) {
    const int count = DistanceTriangle::mostPoints() + 1;
    ASSERT_EQ(count, 23170);
    std::string text = "1 " + std::to_string(count) + "\nx\n0 1 5\n";
    for (int i = 0; i < count; ++i)
        text += i % 2 ? "0.9\n" : "0.1\n";
    ASSERT_TRUE(manager.openDataset(file("many.okc", text)));
    EXPECT_EQ(manager.takeRefusedItemCount(), 0);
    EXPECT_TRUE(manager.loadItemPositions());
    ASSERT_EQ(positions().size(), static_cast<size_t>(count));
    const int side = 153; // the smallest square of at least 23,170 cells
    const double cell = 1.0 / side;
    for (int item : {0, 1, side, count - 1}) {
        SCOPED_TRACE(item);
        EXPECT_NEAR(positions().at(item).x, cell * (item % side + 0.5), 1e-6);
        EXPECT_NEAR(positions().at(item).y, cell * (item / side + 0.5), 1e-6);
    }
    EXPECT_FALSE(hasFile("many.iov"));
    EXPECT_FALSE(hasFile("many.ios"));
    EXPECT_EQ(manager.takeRefusedItemCount(), count);
    EXPECT_EQ(manager.takeRefusedItemCount(), 0) << "told once";

    // A selection as large goes on the grid of selected items, by rank.
    for (int item = 0; item < count; ++item)
        selection()[item] = count - 1 - item;
    manager.setItemLayout(3);
    ASSERT_EQ(positions().size(), static_cast<size_t>(count));
    EXPECT_NEAR(positions().at(count - 1).x, cell * 0.5, 1e-6);
    EXPECT_NEAR(positions().at(count - 1).y, cell * 0.5, 1e-6);
    EXPECT_EQ(manager.takeRefusedItemCount(), count);

    manager.reset();
    EXPECT_EQ(manager.takeRefusedItemCount(), 0);
}

TEST_F(ItemLayoutsTest, SelectedItemsOnAGridInRankOrder) {
    ASSERT_TRUE(openCopy("cars.okc"));
    for (int item : {40, 3, 17, 200, 9})
        selection()[item] = static_cast<int>(selection().size());
    manager.setItemLayout(2);
    ASSERT_EQ(positions().size(), 5u);
    EXPECT_FLOAT_EQ(positions()[9].x, 0.5f); // rank 4 of a 3 x 3 grid
    EXPECT_FLOAT_EQ(positions()[9].y, 0.5f);
    EXPECT_FLOAT_EQ(positions()[40].x, 1.0f / 6);
    EXPECT_FLOAT_EQ(positions()[17].x, 5.0f / 6);

    manager.setItemLayout(3);
    ASSERT_EQ(positions().size(), 5u);
    EXPECT_EQ(positions().count(200), 1u);
    EXPECT_FALSE(hasFile("cars.ios")); // the selected items are not cached

    manager.setItemLayout(0); // back to every item
    EXPECT_EQ(positions().size(), 392u);
    EXPECT_EQ(manager.previousItemLayout(), 0);

    selection().clear();
    manager.setItemLayout(2);
    EXPECT_TRUE(positions().empty());
    manager.setItemLayout(3);
    EXPECT_TRUE(positions().empty());
}

TEST_F(ItemLayoutsTest, RainfallAroundTheSampleItem) {
    ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
    EXPECT_FALSE(manager.itemRainfall());
    sample("1.jpg");
    EXPECT_TRUE(manager.itemRainfall()); // the distances are made when first needed
    ASSERT_TRUE(manager.loadItemPositions());

    manager.setItemRainfallTime(10.0f);
    manager.setItemLayout(4);
    ASSERT_EQ(positions().size(), 4u);
    EXPECT_DOUBLE_EQ(positions()[1].x, 0.5);
    EXPECT_DOUBLE_EQ(positions()[1].y, 1.0);
    EXPECT_FLOAT_EQ(positions()[0].y, ItemRainfallHeight(0.25f, 10.0f));
    EXPECT_FLOAT_EQ(positions()[2].y, 0.0f);
    const double x = positions()[2].x;

    // The x values stay for every later rainfall, whatever the time.
    manager.setItemRainfallTime(5.0f);
    sample("0.jpg");
    ASSERT_TRUE(manager.itemRainfall());
    EXPECT_DOUBLE_EQ(positions()[2].x, x);
    EXPECT_FLOAT_EQ(positions()[1].y, ItemRainfallHeight(0.25f, 5.0f));
}

TEST_F(ItemLayoutsTest, SimilarItemsByTheirDistancesToTheSample) {
    ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
    EXPECT_FALSE(manager.selectSimilarItems(0.5f));
    ASSERT_TRUE(manager.loadItemPositions());
    sample("2.jpg");
    ASSERT_TRUE(manager.selectSimilarItems(0.0f));
    EXPECT_EQ(selection(), (RankMap{{2, 0}, {3, 1}}));
    sample("0.jpg");
    ASSERT_TRUE(manager.selectSimilarItems(1.0f));
    EXPECT_EQ(selection(), (RankMap{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(manager.sampleImageRow().size(), 4u);
}

TEST_F(ItemLayoutsTest, ADistanceFileMissingOrNotFittingBesideThePositionsIsBuiltAgain) {
    for (const char* distances :
         {"", "0 0.25 1 1 \n0.25 0 1", "0 0.25 1 1 \nnan 0 1 1 \n1 1 0 0 \n1 1 0 0 \n",
          "0 0.25 1 1 1 \n0.25 0 1 1 1 \n1 1 0 0 0 \n1 1 0 0 0 \n1 1 0 0 0 \n"}) {
        SCOPED_TRACE(distances);
        ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
        file("p.ios", "4\n0.1 0.1\n0.2 0.2\n0.3 0.3\n0.4 0.4\n");
        if (*distances)
            file("p.iov", distances);
        else
            std::filesystem::remove(folder.path("p.iov"));
        ASSERT_TRUE(manager.loadItemPositions());
        sample("1.jpg");
        ASSERT_TRUE(manager.selectSimilarItems(0.5f));
        EXPECT_EQ(selection(), (RankMap{{0, 1}, {1, 0}}));
        EXPECT_EQ(Lines(folder.read("p.iov")).size(), 4u);
        manager.setItemLayout(4);
        EXPECT_EQ(positions().size(), 4u);
    }
}

} // namespace
