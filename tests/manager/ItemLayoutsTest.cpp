#include "ManagerFixtures.h"

#include "basic/UnitRandom.h"
#include "manager/ItemPresence.h"
#include "manager/Rainfall.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Items "0.jpg" to "3.jpg" over two dimensions: 0 is present in both, 1 in the first only,
// 2 and 3 in none.
const char* kPresence = "2 4 images\nx\ny\n0 1 5\n0 1 5\n0.jpg 0.9 0.8\n1.jpg 0.7 0.1\n"
                        "2.jpg 0.2 0.3\n3.jpg 0.5 0.5\n";

bool SamePlaces(const PositionMap& a, const PositionMap& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) {
               return p.first == q.first && p.second.x == q.second.x && p.second.y == q.second.y;
           });
}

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
        manager.setItemLayout(ItemLayout::All);
        ASSERT_EQ(positions().size(), count);
        for (const auto& [item, point] : positions()) {
            ASSERT_GE(point.x, 0.01);
            ASSERT_LE(point.y, 0.99);
        }
        EXPECT_FALSE(hasFile(base + ".iov")) << "no file of the item distances";
        const auto written = Lines(WithoutRecord(folder.read(base + ".ios")));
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

// The reads of every item in item order take settings of their own: the view's sort and
// sample stay as the user set them, unchanged, so that nothing made under them (the columns
// the VaR view keeps among it) is read again.
TEST_F(ItemLayoutsTest, ReadsOfEveryItemLeaveTheViewsSettingsUnchanged) {
    ASSERT_TRUE(openCopy("cars.okc"));
    QuerySettings& settings = *manager.querySettings();
    settings.setSortDimension(2);
    settings.setAscending(false);
    settings.setSamplingEnabled(true);
    const unsigned revision = settings.revision();

    manager.setItemLayout(ItemLayout::All);
    EXPECT_EQ(positions().size(), static_cast<size_t>(manager.itemCount()));
    ASSERT_TRUE(manager.selectItemsByValueRange(0, 0.0f, 0.5f));
    EXPECT_FALSE(selection().empty());
    EXPECT_EQ(settings.revision(), revision);
    EXPECT_EQ(settings.sortDimension(), 2);
    EXPECT_FALSE(settings.ascending());
    EXPECT_TRUE(settings.samplingOn());
}

TEST_F(ItemLayoutsTest, PositionFilesAreUsedAsTheyAreOrRecomputedWhenTheyDoNotFit) {
    ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
    file("p.ios", "4\n0.25 0.5\n0.75 0.5\n0.5 0.25\n0.5 0.75\n");
    ASSERT_TRUE(manager.loadItemPositions());
    EXPECT_EQ(positions().size(), 4u);
    EXPECT_DOUBLE_EQ(positions()[1].x, 0.75);
    EXPECT_FALSE(hasFile("p.iov"));

    // Fewer items than the dataset has, or cut short.
    for (const char* misfit : {"2\n0.25 0.5\n0.75 0.5\n", "4\n0.25 0.5\n0.75"}) {
        SCOPED_TRACE(misfit);
        file("p.ios", misfit);
        ASSERT_TRUE(manager.loadItemPositions());
        EXPECT_EQ(positions().size(), 4u);
        EXPECT_EQ(Lines(WithoutRecord(folder.read("p.ios"))).size(),
                  5u); // replaced by a whole file
        EXPECT_FALSE(hasFile("p.iov"));
    }
}

TEST_F(ItemLayoutsTest, ItemsAreAlikeByTheDimensionsTheyArePresentIn) {
    ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
    auto columns = manager.createColumnIterator(manager.dimensions());
    const PresenceSets presence = ReadItemPresence(*columns, 2);
    ASSERT_EQ(presence.count(), 4);
    EXPECT_EQ(presence.presentCount(0), 2);
    EXPECT_EQ(presence.presentCount(3), 0); // 0.5 is not above one half

    // The sample item's distances, from the items' values, written nowhere.
    const struct {
        const char* sample;
        std::vector<float> row;
    } cases[] = {{"0.jpg", {0, 0.25f, 1, 1}}, {"2.jpg", {1, 1, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        sample(c.sample);
        manager.readItemDistances();
        EXPECT_EQ(manager.sampleImageRow(), c.row);
    }
    EXPECT_FALSE(hasFile("p.iov"));
}

// Two kinds of item, well beyond what a matrix of all their distances would hold: the layout
// draws each kind together, far from the other, rather than on a grid.
TEST_F(ItemLayoutsTest, ManyItemsArePlacedByHowAlikeTheyAre) {
    const int count = 23170;
    std::string text = "1 " + std::to_string(count) + "\nx\n0 1 5\n";
    for (int i = 0; i < count; ++i)
        text += i % 2 ? "0.9\n" : "0.1\n";
    ASSERT_TRUE(manager.openDataset(file("many.okc", text)));
    ASSERT_TRUE(manager.loadItemPositions());
    ASSERT_EQ(positions().size(), static_cast<size_t>(count));
    double centre[2][2] = {{0, 0}, {0, 0}};
    for (const auto& [item, point] : positions()) {
        centre[item % 2][0] += point.x / (count / 2);
        centre[item % 2][1] += point.y / (count / 2);
    }
    const double apart = std::hypot(centre[1][0] - centre[0][0], centre[1][1] - centre[0][1]);
    double farthest = 0.0; // from the centre of its kind
    for (const auto& [item, point] : positions())
        farthest = std::max(
            farthest, std::hypot(point.x - centre[item % 2][0], point.y - centre[item % 2][1]));
    EXPECT_GT(apart, 0.5);
    EXPECT_LT(farthest, apart / 10);
    EXPECT_EQ(Lines(WithoutRecord(folder.read("many.ios"))).size(), static_cast<size_t>(count) + 1);
    EXPECT_FALSE(hasFile("many.iov"));
}

// The layout reports into the progress dialog in whole percents, once each; Cancel stops it,
// and the positions and layout are as they were, with nothing written.
TEST_F(ItemLayoutsTest, ALayoutShowsItsProgressAndCancelLeavesEverythingAsItWas) {
    ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
    RecordingFeedback feedback;
    sample("1.jpg");
    manager.setItemLayout(ItemLayout::Rainfall);
    const PositionMap rainfall = positions();
    ASSERT_EQ(rainfall.size(), 4u);
    feedback.answerUpdates(false);
    manager.setItemLayout(ItemLayout::All);
    EXPECT_EQ(feedback.updates().size(), 1u) << "stopped at the first report";
    EXPECT_TRUE(SamePlaces(positions(), rainfall));
    EXPECT_EQ(manager.itemLayout(), ItemLayout::Rainfall);
    EXPECT_FALSE(manager.loadItemPositions());
    EXPECT_TRUE(SamePlaces(positions(), rainfall));
    EXPECT_FALSE(hasFile("p.ios"));

    const size_t cancelled = feedback.updates().size();
    feedback.answerUpdates(true);
    manager.setItemLayout(ItemLayout::All);
    EXPECT_EQ(manager.itemLayout(), ItemLayout::All);
    ASSERT_EQ(positions().size(), 4u);
    EXPECT_FALSE(SamePlaces(positions(), rainfall));
    EXPECT_TRUE(hasFile("p.ios"));
    std::vector<int> percents;
    for (size_t u = cancelled; u < feedback.updates().size(); ++u) {
        percents.push_back(feedback.updates()[u].value);
        EXPECT_EQ(feedback.updates()[u].text, "Placing 4 items by how alike they are");
    }
    EXPECT_THAT(percents, testing::IsSupersetOf({2, 100}));
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(std::adjacent_find(percents.begin(), percents.end()), percents.end()) << "once each";

    // A cancelled scaling of the selected items leaves the others' positions too.
    selection() = {{0, 0}, {1, 1}, {3, 2}};
    const PositionMap all = positions();
    feedback.answerUpdates(false);
    manager.setItemLayout(ItemLayout::SelectedReMds);
    EXPECT_TRUE(SamePlaces(positions(), all));
    EXPECT_EQ(manager.itemLayout(), ItemLayout::All);
}

TEST_F(ItemLayoutsTest, SelectedItemsOnAGridInRankOrder) {
    ASSERT_TRUE(openCopy("cars.okc"));
    for (int item : {40, 3, 17, 200, 9})
        selection()[item] = static_cast<int>(selection().size());
    manager.setItemLayout(ItemLayout::SelectedGrid);
    ASSERT_EQ(positions().size(), 5u);
    EXPECT_FLOAT_EQ(positions()[9].x, 0.5f); // rank 4 of a 3 x 3 grid
    EXPECT_FLOAT_EQ(positions()[9].y, 0.5f);
    EXPECT_FLOAT_EQ(positions()[40].x, 1.0f / 6);
    EXPECT_FLOAT_EQ(positions()[17].x, 5.0f / 6);

    manager.setItemLayout(ItemLayout::SelectedReMds);
    ASSERT_EQ(positions().size(), 5u);
    EXPECT_EQ(positions().count(200), 1u);
    EXPECT_FALSE(hasFile("cars.ios")); // the selected items are not cached

    manager.setItemLayout(ItemLayout::All); // back to every item
    EXPECT_EQ(positions().size(), 392u);
    EXPECT_EQ(manager.previousItemLayout(), ItemLayout::All);

    selection().clear();
    manager.setItemLayout(ItemLayout::SelectedGrid);
    EXPECT_TRUE(positions().empty());
    manager.setItemLayout(ItemLayout::SelectedReMds);
    EXPECT_TRUE(positions().empty());
}

TEST_F(ItemLayoutsTest, RainfallAroundTheSampleItem) {
    ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
    EXPECT_FALSE(manager.itemRainfall());
    sample("1.jpg");
    EXPECT_TRUE(manager.itemRainfall()); // the distances are made when first needed
    ASSERT_TRUE(manager.loadItemPositions());

    manager.setItemRainfallTime(10.0f);
    manager.setItemLayout(ItemLayout::Rainfall);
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

// An .iov is still read; one that is missing or does not fit the items (cut short, a distance
// that is not a number, another item count) leaves the distances to the items' values, and
// stays as it was.
TEST_F(ItemLayoutsTest, AnItemDistanceFileIsReadWhenItHoldsTheSampleRow) {
    const struct {
        const char* distances;
        RankMap similar;
    } cases[] = {
        {"", {{0, 1}, {1, 0}}},
        {"0 0.25 1 1 \n0.25 0 1", {{0, 1}, {1, 0}}},
        {"0 0.25 1 1 \nnan 0 1 1 \n1 1 0 0 \n1 1 0 0 \n", {{0, 1}, {1, 0}}},
        {"0 0.25 1 1 1 \n0.25 0 1 1 1 \n1 1 0 0 0 \n1 1 0 0 0 \n1 1 0 0 0 \n", {{0, 1}, {1, 0}}},
        {"0 0.9 0.9 0.9 \n0.9 0 0.2 0.1 \n", {{1, 0}, {2, 2}, {3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distances);
        ASSERT_TRUE(manager.openDataset(file("p.okc", kPresence)));
        file("p.ios", "4\n0.1 0.1\n0.2 0.2\n0.3 0.3\n0.4 0.4\n");
        if (*c.distances)
            file("p.iov", c.distances);
        else
            std::filesystem::remove(folder.path("p.iov"));
        ASSERT_TRUE(manager.loadItemPositions());
        sample("1.jpg");
        ASSERT_TRUE(manager.selectSimilarItems(0.5f));
        EXPECT_EQ(selection(), c.similar);
        if (*c.distances)
            EXPECT_EQ(folder.read("p.iov"), c.distances);
        else
            EXPECT_FALSE(hasFile("p.iov"));
        manager.setItemLayout(ItemLayout::Rainfall);
        EXPECT_EQ(positions().size(), 4u);
    }
}

} // namespace
