/*
 * Tests how a DataManager places dimensions: treemap cells, scaled positions, selected and
 * rescaled-selected layouts, a scatter by distances to two chosen dimensions, and rainfall
 * heights. Each test opens a dataset through the fixture, often writes side files by hand (.cov
 * distances, .tre tree, .pos positions), switches layouts and reads the position map, which is
 * keyed by dimension index. A side file that fits the dataset is used as it is. One that is
 * malformed or sized for another dataset is made again from the distances or from the items.
 * Distances are written before a treemap is asked for.
 */
#include "ManagerFixtures.h"

#include "basic/UnitRandom.h"
#include "manager/Rainfall.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class DimensionLayoutsTest : public ::testing::Test, protected ManagerFixture {
protected:
    // This returns the manager's map by reference, so each call sees the positions of the layout
    // just set.
    PositionMap& positions() { return manager.dimensionPositions(); }
    // The bounds are strict: a point lying on the edge of the unit square fails.
    void expectInUnitSquare(const std::string& what) {
        for (const auto& [id, point] : positions()) {
            EXPECT_GT(point.x, 0.0) << what << " " << id;
            EXPECT_LT(point.x, 1.0) << what << " " << id;
            EXPECT_GT(point.y, 0.0) << what << " " << id;
            EXPECT_LT(point.y, 1.0) << what << " " << id;
        }
    }
    // Manual mode is set before any dimension is added. An ASSERT failure here returns from this
    // helper only, so the test body continues after it.
    void selectByHand(std::initializer_list<const char*> names) {
        manager.setSelectionMode(SelectionMode::Manual);
        int index = -1;
        for (const char* name : names)
            ASSERT_TRUE(manager.setSampleDimensionByName(name, index)) << name;
    }
};

TEST_F(DimensionLayoutsTest, TreemapPlacesEveryDimensionInItsOwnCell) {
    for (const char* sample : {"cars", "breast_cancer"}) {
        SCOPED_TRACE(sample);
        ASSERT_TRUE(openCopy((std::string(sample) + ".okc").c_str()));
        // The second argument is the co-occurrence flag, as in the distance-file test further
        // down. The distances must exist before the treemap builds its tree.
        ASSERT_TRUE(WriteDistanceFile(manager, false));
        const int count = manager.dimensions()->count();
        manager.setDimensionLayout(DimensionLayout::Treemap);
        ASSERT_EQ(positions().size(), static_cast<size_t>(count));
        // Collecting (x, y) pairs in a set means two dimensions sharing a cell would shrink it
        // below the dimension count.
        std::set<std::pair<double, double>> cells;
        for (const auto& [id, point] : positions())
            cells.insert({point.x, point.y});
        EXPECT_EQ(cells.size(), static_cast<size_t>(count));
        expectInUnitSquare(sample);
        EXPECT_EQ(manager.currentDimensions(), manager.dimensions());
        // The intermediate tree does not take the name of the user's item cluster file.
        EXPECT_TRUE(hasFile(std::string(sample) + ".dims.cg"));
        EXPECT_TRUE(hasFile(std::string(sample) + ".tre"));
        EXPECT_FALSE(hasFile(std::string(sample) + ".cg"));
    }
}

TEST_F(DimensionLayoutsTest, TreeFileOnceMadeIsUsedAsItIs) {
    ASSERT_TRUE(openFour());
    // The expected values fit a two-cell-wide grid whose cells are taken at their middles. The row
    // "3 1 1" puts dimension 3 at x = (1 + 0.5) / 2 = 0.75, and "0 0 1" gives dimension 0 a y of
    // 0.75.
    file("four.tre", "4 2\n3 1 1\n0 0 1\n1 0 0\n2 1 0\n");
    manager.setDimensionLayout(DimensionLayout::Treemap);
    ASSERT_EQ(positions().size(), 4u);
    EXPECT_FLOAT_EQ(positions()[3].x, 0.75f);
    EXPECT_FLOAT_EQ(positions()[0].y, 0.75f);

    // One that is malformed or leaves dimensions out is made again from the distances.
    // (Dimension 3 twice and 0 left out, last.)
    for (const char* tree : {"4 2\n3 1 1\n", "2 2\n3 1 1\n0 0 1\n", "4 2\n9 1 1\n",
                             "4 2\n3 1 1\n3 0 1\n1 0 0\n2 1 0\n"}) {
        file("four.tre", tree);
        manager.setDimensionLayout(DimensionLayout::Treemap);
        EXPECT_EQ(positions().size(), 4u) << tree;
    }
}

TEST_F(DimensionLayoutsTest, TreeIsBuiltOnlyFromDistancesThatFitTheDataset) {
    ASSERT_TRUE(manager.openDataset(file("four.okc", kFourDimensions)));
    // The dataset has four dimensions, so this three-dimension file must be rewritten. The leading
    // "4 " checked below shows that it was.
    file("four.cov", "3 0\n0 0.1 0.2 \n0 0.3 \n0 \n"); // of three dimensions
    manager.setDimensionLayout(DimensionLayout::Treemap);
    EXPECT_EQ(positions().size(), 4u);
    EXPECT_EQ(folder.read("four.cov").substr(0, 2), "4 "); // made again from the items
    EXPECT_EQ(folder.read("four.tre").substr(0, 2), "4 ");
}

TEST_F(DimensionLayoutsTest, PositionsAreScaledAndWrittenWithoutTheDatabaseToo) {
    ASSERT_TRUE(openFour());
    // No positions file exists yet, so loading scales positions from the distances and writes
    // four.pos.
    ASSERT_TRUE(manager.loadDimensionPositions());
    EXPECT_EQ(positions().size(), 4u);
    EXPECT_TRUE(hasFile("four.pos"));
    EXPECT_EQ(manager.querySettings()->sortDimension(), 1); // the most central one
    ASSERT_TRUE(manager.setRainfallDimensionByName("c"));
    EXPECT_TRUE(manager.dimensionRainfall());
    // Once "c" (index 2) is chosen as the rainfall dimension, it sits at the top, at y = 1.0.
    EXPECT_DOUBLE_EQ(positions()[2].y, 1.0);

    // The last line, 2, becomes both the sort and the position dimension once the file is read.
    file("four.pos", "0.1 0.2\n0.3 0.4\n0.5 0.6\n0.7 0.8\n2");
    ASSERT_TRUE(manager.loadDimensionPositions());
    ASSERT_EQ(positions().size(), 4u);
    EXPECT_DOUBLE_EQ(positions()[2].x, 0.5);
    EXPECT_EQ(manager.querySettings()->sortDimension(), 2);
    EXPECT_EQ(manager.querySettings()->positionDimension(), 2);

    // A file cut short, or of a dimension more, is scaled again.
    for (const char* misfit :
         {"0.9 0.9\n0.9 0.9\n", "0.1 0.2\n0.3 0.4\n0.5 0.6\n0.7 0.8\n1 1\n2"}) {
        // Both misfits are rewritten to five lines once the record is stripped: four position
        // pairs and the sort line.
        file("four.pos", misfit);
        ASSERT_TRUE(manager.loadDimensionPositions());
        EXPECT_EQ(Lines(WithoutRecord(folder.read("four.pos"))).size(), 5u) << misfit;
    }
}

TEST_F(DimensionLayoutsTest, LayoutCodesChooseThePositionsAndTheCurrentList) {
    ASSERT_TRUE(openFour());
    file("four.pos", "0.1 0.2\n0.3 0.4\n0.5 0.6\n0.7 0.8\n-1");
    file("four.tre", "4 2\n0 0 0\n1 1 0\n2 0 1\n3 1 1\n");
    // Names a, b, c and d stand for indices 0 to 3, so this selects dimensions 1 and 3.
    selectByHand({"b", "d"});
    DimensionSet* selected = manager.selectedDimensions();
    ASSERT_EQ(selected->count(), 2);

    manager.setDimensionLayout(DimensionLayout::All);
    EXPECT_DOUBLE_EQ(positions()[0].x, 0.1);
    EXPECT_EQ(manager.currentDimensions(), manager.dimensions());
    manager.setDimensionLayout(DimensionLayout::Treemap);
    EXPECT_DOUBLE_EQ(positions()[0].x, 0.25);
    // Selected leaves the treemap positions in place. Only switching to All reloads the .pos
    // positions.
    manager.setDimensionLayout(DimensionLayout::Selected); // the tree positions stay
    EXPECT_DOUBLE_EQ(positions()[0].x, 0.25);
    EXPECT_EQ(manager.currentDimensions(), selected);
    EXPECT_TRUE(manager.selectedOnly());
    manager.setDimensionLayout(DimensionLayout::Treemap);
    manager.setDimensionLayout(DimensionLayout::All); // .pos again
    EXPECT_DOUBLE_EQ(positions()[0].x, 0.1);

    // Only the two selected dimensions are scaled, so the map holds just keys 1 and 3.
    manager.setDimensionLayout(DimensionLayout::SelectedReMds);
    EXPECT_EQ(positions().size(), 2u);
    EXPECT_EQ(positions().count(1) + positions().count(3), 2u);
    expectInUnitSquare("selected scaling");
    EXPECT_EQ(manager.currentDimensions(), selected);
    // From the selected ones scaled alone the scaling positions of all are read again.
    manager.setDimensionLayout(DimensionLayout::Selected);
    EXPECT_EQ(positions().size(), 4u);
    EXPECT_EQ(manager.previousDimensionLayout(), DimensionLayout::Selected);
}

TEST_F(DimensionLayoutsTest, SelectedDimensionsAreScaledByDistancesOrByTheirValues) {
    ASSERT_TRUE(openCopy("cars.okc"));
    ASSERT_TRUE(WriteDistanceFile(manager, true));
    selectByHand({"Miles_per_Gallon", "Weight_in_lbs", "Horsepower"});
    ASSERT_TRUE(manager.reMdsDimensions());
    EXPECT_EQ(positions().size(), 3u);
    expectInUnitSquare("by distances");
    // Scaling by values is checked under both similarity kinds, and each keeps all three selected
    // dimensions.
    for (bool cooccurrence : {true, false}) {
        manager.setCooccurrenceSimilarity(cooccurrence);
        ASSERT_TRUE(manager.reMdsDimensionsFromData());
        EXPECT_EQ(positions().size(), 3u) << cooccurrence;
        EXPECT_EQ(positions().count(manager.dimensionIndexByName("Weight_in_lbs")), 1u);
        expectInUnitSquare("by values");
    }

    // Without distances they are made from the items.
    std::filesystem::remove(folder.path("cars.cov"));
    // Any non-negative result passes here. A result of 1, as the later test shows, means a fitting
    // file was used as it is.
    EXPECT_GE(manager.readDimensionDistances(), 0);
    EXPECT_TRUE(manager.reMdsDimensions());
    EXPECT_EQ(positions().size(), 3u);
}

TEST_F(DimensionLayoutsTest, DistanceFilesOfAnotherDatasetAreMadeAgainFromTheItems) {
    // Each broken file must be replaced by exactly the file made from the items. The record line
    // is left out of the comparison.
    struct Case {
        const char* what;
        const char* content;
    } cases[] = {
        {"another dimension count", "3 0\n0 0.1 0.2 \n0 0.3 \n0 \n"},
        {"cut short", "4 1\n0 0.2 0.9 0.95 \n0 0.8 \n"},
        {"a word", "4 1\n0 0.2 0.9 0.95 \n0 0.8 0.9 \n0 x \n0 \n"},
        {"not a number", "4 1\n0 0.2 0.9 0.95 \n0 0.8 nan \n0 0.3 \n0 \n"},
        {"infinite", "4 1\n0 0.2 0.9 inf \n0 0.8 0.9 \n0 0.3 \n0 \n"},
        // Every similarity kind gives distances in [0, 1].
        {"a distance beyond any kind's", "4 1\n0 0.2 0.9 1e300 \n0 0.8 0.9 \n0 0.3 \n0 \n"},
        {"a negative distance", "4 1\n0 0.2 0.9 0.95 \n0 0.8 -5 \n0 0.3 \n0 \n"},
    };
    ASSERT_TRUE(openFour());
    EXPECT_EQ(manager.readDimensionDistances(), 1); // a .cov that fits is used as it is
    // The reference is written with the manager's current similarity kind, so it matches what a
    // remake writes.
    ASSERT_TRUE(WriteDistanceFile(manager, manager.cooccurrenceSimilarity()));
    const std::string fromItems = folder.read("four.cov");
    for (const Case& c : cases) {
        file("four.cov", c.content);
        manager.readDimensionDistances();
        EXPECT_EQ(WithoutRecord(folder.read("four.cov")), fromItems) << c.what;
        // The scatter needs both an X and a Y dimension set, so both are set again after each
        // remake.
        manager.querySettings()->setXDimension(0);
        manager.querySettings()->setYDimension(1);
        EXPECT_TRUE(manager.dimensionScatter()) << c.what;
    }
}

TEST_F(DimensionLayoutsTest, ScatterPlacesDimensionsByTheirDistancesToTwoOthers) {
    ASSERT_TRUE(openFour());
    // With no X and Y chosen yet, the scatter is refused.
    EXPECT_FALSE(manager.dimensionScatter());
    EXPECT_FALSE(manager.setXDimensionByName("a"));
    EXPECT_TRUE(manager.setYDimensionByName("d"));
    // The x of each dimension is its distance to the X dimension and its y its distance to the Y
    // dimension. Dimension 3 is "d" itself, so its y is 0.
    ASSERT_TRUE(manager.dimensionScatter());
    EXPECT_DOUBLE_EQ(positions()[2].x, 0.9);
    EXPECT_DOUBLE_EQ(positions()[2].y, 0.3);
    EXPECT_DOUBLE_EQ(positions()[3].y, 0.0);
}

TEST_F(DimensionLayoutsTest, RainfallHeightsFallWithTheDistance) {
    // A distance of 1 gives no height. A distance of 0 gives 0.2 for a dimension but 0.01 for an
    // item, with the same second argument of 10.
    EXPECT_FLOAT_EQ(DimensionRainfallHeight(1.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(DimensionRainfallHeight(0.0f, 10.0f), 0.2f);
    EXPECT_FLOAT_EQ(ItemRainfallHeight(0.0f, 10.0f), 0.01f);
    EXPECT_FLOAT_EQ(ItemRainfallHeight(1.0f, 10.0f), 0.0f);

    // Reseeding makes the draws repeatable. The second call must leave the vector unchanged,
    // because it was already drawn.
    SeedUnitRandom(3);
    std::vector<float> x;
    DrawRainfallX(x, 1000);
    const std::vector<float> first = x;
    DrawRainfallX(x, 1000);
    EXPECT_EQ(x, first); // drawn once
    for (float value : x) {
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
    // Among 1000 draws, at least one must pass 0.9, so the values span the range instead of
    // bunching near zero.
    EXPECT_GT(*std::max_element(x.begin(), x.end()), 0.9f); // the whole range, not a corner
}

} // namespace
