// Datasets in folders that cannot be written and with names as long as the file system takes:
// their side files go where SideFilePlace says, and every layout is there.

#include "ManagerFixtures.h"

#include "basic/FailureReasons.h"
#include "basic/ReplacingFile.h"
#include "basic/SideFilePlace.h"
#include "basic/UnitRandom.h"
#include "support/UnwritableFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using ::testing::HasSubstr;

class DatasetFoldersTest : public ::testing::Test, protected ManagerFixture {
protected:
    // The unit random source is seeded with a fixed value in the constructor, before any test body
    // runs, so anything drawn from it repeats from run to run.
    DatasetFoldersTest() { SeedUnitRandom(3); }

    // Every layout that writes a side file: scaled and treemap dimensions, scaled items.
    void layOutEverything(DataManager& data, const std::string& what) {
        // The count is taken before any layout: each layout below must give exactly one position
        // per dimension, and the item layout must give one per item.
        const std::size_t dimensions = static_cast<std::size_t>(data.dimensions()->count());
        data.setDimensionLayout(DimensionLayout::All);
        EXPECT_EQ(data.dimensionPositions().size(), dimensions) << what << ": scaled";
        data.setDimensionLayout(DimensionLayout::Treemap);
        EXPECT_EQ(data.dimensionPositions().size(), dimensions) << what << ": treemap";
        data.setItemLayout(ItemLayout::All);
        EXPECT_EQ(data.itemPositions().size(), static_cast<std::size_t>(data.itemCount()))
            << what << ": items";
    }

    // As a member initializer it is set up before each test body and torn down after it, so every
    // test gets its own cache home under its scratch folder.
    ScopedCacheHome cacheHome{folder.path("cache")};
};

TEST_F(DatasetFoldersTest, ADatasetInAFolderItCannotWriteHasItsLayoutsInTheCache) {
    std::filesystem::create_directory(folder.path("shared"));
    const std::string cars = folder.path("shared/cars.okc");
    std::filesystem::copy_file(SampleDataset("cars.okc"), cars);
    // Ten positions for a dataset of 392 items cannot fit, so the first open must not use this
    // file. The 392 positions expected later show it was made again.
    std::string stale = "10\n"; // positions of 10 of its 392 items
    for (int i = 0; i < 10; ++i)
        stale += "0.5 0.5\n";
    folder.write("shared/cars.ios", stale);
    // Made only after the dataset and the stale file are in place. Until it goes out of scope,
    // nothing more can be written into the folder.
    const UnwritableFolder shared(folder.path("shared"));
    const SideFilePlace place(folder.path("shared/cars"));

    // Created before the open, so it collects the reasons from both the open and the layouts.
    // Exactly one reason is expected.
    FailureCollector why;
    ASSERT_TRUE(manager.openDataset(cars));
    layOutEverything(manager, "first open");
    std::set<std::string> inShared;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path("shared")))
        inShared.insert(entry.path().filename().string());
    // The folder still holds just the two files put there, so every side file the layouts made
    // went somewhere else.
    EXPECT_EQ(inShared, (std::set<std::string>{"cars.okc", "cars.ios"})) << "nothing written";
    for (const char* extension : {".cov", ".pos", ".dims.cg", ".tre", ".ios"})
        EXPECT_TRUE(std::filesystem::exists(place.cachePath(extension))) << extension;
    EXPECT_FALSE(std::filesystem::exists(place.cachePath(".iov"))) << "item distances unwritten";
    ASSERT_EQ(why.reasons().size(), 1u) << why.text();
    EXPECT_THAT(why.text(), HasSubstr("kept in " + place.cacheFolder()));

    // A later open reads them there.
    const std::string positions = "0.1 0.2\n0.3 0.4\n0.5 0.6\n0.7 0.8\n0.9 0.1\n0.2 0.3\n"
                                  "0.4 0.5\n0.6 0.7\n3";
    ASSERT_TRUE(WriteFileReplacing(place.cachePath(".pos"), positions));
    // A second manager, so none of the first one's state is reused. Its positions can only come
    // from the cache file.
    DataManager again;
    ASSERT_TRUE(again.openDataset(cars));
    again.setDimensionLayout(DimensionLayout::All);
    ASSERT_EQ(again.dimensionPositions().size(), 8u);
    EXPECT_DOUBLE_EQ(again.dimensionPositions()[2].x, 0.5);
    EXPECT_EQ(again.querySettings()->sortDimension(), 3);
    again.setItemLayout(ItemLayout::All);
    EXPECT_EQ(again.itemPositions().size(), 392u);
    // Still one reason: the second manager's open and layouts add none.
    EXPECT_EQ(why.reasons().size(), 1u) << why.text();
}

TEST_F(DatasetFoldersTest, ANameAsLongAsTheFileSystemTakesOpensWithItsLayouts) {
    // The name is exactly as long as the limit. With a limit of 255, for example, it is 251 'c's
    // followed by the four characters of ".okc".
    const std::size_t limit = replacing_file::NameLimit(folder.path(""));
    const std::string name = std::string(limit - 4, 'c') + ".okc";
    FailureCollector why;
    ASSERT_TRUE(manager.openDataset(copyOf(SampleDataset("cars.okc"), name)));
    // Only the first eight characters label the failures, so messages stay short.
    layOutEverything(manager, name.substr(0, 8) + "...");
    // The intermediate tree's name is too long beside it.
    EXPECT_THAT(why.text(), HasSubstr("is longer than the file system takes"));
}

} // namespace
