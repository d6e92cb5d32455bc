/*
 * Checks how the data manager opens flat files, descriptions and cluster files, how every failed
 * open leaves it, what reset clears, and how image paths are built. The manager, the observer that
 * counts resets and dimension changes, and the temporary folder with its file helpers come from
 * the fixture. expectNoDataset holds the state that both a failed open and a reset must leave, and
 * each case is labelled so that a failing check names it.
 */
#include "ManagerFixtures.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/FailureReasons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class DataManagerTest : public ::testing::Test, protected ManagerFixture {
protected:
    // Every accessor must report that no dataset is open; `what` names the case in each failure.
    void expectNoDataset(const std::string& what) {
        EXPECT_TRUE(manager.isEmpty()) << what;
        EXPECT_EQ(manager.basePath(), "") << what;
        EXPECT_EQ(manager.dimensions(), nullptr) << what;
        EXPECT_EQ(manager.currentDimensions(), nullptr) << what;
        EXPECT_EQ(manager.reader(), nullptr) << what;
        EXPECT_EQ(manager.hierarchy(), nullptr) << what;
    }
};

TEST_F(DataManagerTest, OpensAFlatFile) {
    ASSERT_TRUE(manager.openDataset(SampleDataset("cars.okc")));
    EXPECT_FALSE(manager.isEmpty());
    // The base path is the opened path without its extension.
    EXPECT_EQ(manager.basePath(), SampleDataset("cars"));
    ASSERT_NE(manager.dimensions(), nullptr);
    EXPECT_EQ(manager.dimensions()->count(), 8);
    EXPECT_EQ(manager.currentDimensions(), manager.dimensions());
    EXPECT_EQ(manager.itemCount(), 392);
    EXPECT_NE(manager.reader(), nullptr);
    EXPECT_EQ(manager.hierarchy(), nullptr);
    // The first open reports one change of dimensions; the open of another file below counts as
    // one reset.
    EXPECT_EQ(observer.dimensionChanges, 1);
    // The model year is the first date dimension: it becomes the time dimension.
    EXPECT_EQ(manager.querySettings()->timeDimension(), 6);
    EXPECT_EQ(manager.querySettings()->totalCount(), 392);

    ASSERT_TRUE(manager.openDataset(SampleDataset("breast_cancer.okc")));
    EXPECT_EQ(observer.resets, 1);
    EXPECT_EQ(manager.dimensions()->count(), 31);
    // The second dataset has no time dimension, which is told by -1.
    EXPECT_EQ(manager.querySettings()->timeDimension(), -1);
}

TEST_F(DataManagerTest, DescriptionWithoutDatabaseOpensItsFlatTwin) {
    EXPECT_FALSE(manager.usesDatabase()) << "a new manager reads files";
    // Switching the database off while it is already off succeeds.
    EXPECT_TRUE(manager.setUseDatabase(false));

    copyOf(SampleDataset("cars.okc"), "cars.okc");
    // Outside the database the description's text is never read: the manager opens cars.okc beside
    // it, so the base path is folder/cars.
    const std::string description = file("cars.db", "not read without the database\n");
    ASSERT_TRUE(manager.openDataset(description));
    EXPECT_EQ(manager.basePath(), folder.path("cars"));
    EXPECT_EQ(manager.itemCount(), 392);
    EXPECT_NE(manager.reader(), nullptr);
}

// The views draw the items of the flat file that the cluster tree belongs to.
TEST_F(DataManagerTest, ClusterFileOpensWithTheItemsOfItsFlatTwin) {
    file("tree.okc", kTwinOfClusters);
    ASSERT_TRUE(manager.openDataset(file("tree.cg", kClusters)));
    ASSERT_NE(manager.hierarchy(), nullptr);
    EXPECT_NE(manager.reader(), nullptr);
    EXPECT_EQ(manager.itemCount(), 2);
    EXPECT_EQ(manager.dimensions()->count(), 2);
    EXPECT_EQ(manager.currentDimensions(), manager.dimensions());
    EXPECT_EQ(manager.basePath(), folder.path("tree"));
}

// Each failure also says why, naming the file.
TEST_F(DataManagerTest, EveryFailedOpenLeavesNoDatasetOpenAndSaysWhy) {
    const std::string cars = copyOf(SampleDataset("cars.okc"), "cars.okc");
    const std::string twin = file("tree.okc", kTwinOfClusters);
    struct Case {
        const char* what;
        std::string path;
        std::string reason;
    } cases[] = {
        {"no extension", file("cars", "8 392\n"), "has no extension"},
        {"upper-case extension", copyOf(cars, "upper.OKC"), "files of the kind .OKC do not open"},
        {"unknown extension", copyOf(cars, "data.csv"), "data.csv: files of the kind .csv"},
        {"missing flat file", folder.path("absent.okc"),
         folder.path("absent.okc") + " does not exist"},
        {"description without its flat twin", file("lonely.db", "x\n"),
         "its flat file " + folder.path("lonely.okc") + ", which does not exist"},
        {"cluster file without its flat twin", file("alone.cg", kClusters),
         "the items of its flat file " + folder.path("alone.okc") + ", which does not exist"},
        {"missing cluster file beside a flat twin", folder.path("tree.cg"),
         folder.path("tree.cg") + " does not exist"},
        {"malformed cluster file", file("bad.cg", "3 2\n0 -1 2 0.8\n"), "bad.cg: "},
        {"cluster file of another dimension count", file("other.cg", "1 3\n0 -1 1 0 0 0 0\n"),
         "other.cg: the file has 3"},
        {"empty flat file", file("empty.okc", ""), "empty.okc: line 1: the file is empty"},
        {"dimension descriptions cut short", file("short.okc", "3 1\nx\ny\n"), "short.okc: "},
        {"a word in a numeric column", file("word.okc", "1 2\nx\n0 1 5\n0.5\nhalf\n"),
         "word.okc: line 5"},
        {"fewer items than the header counts", file("few.okc", "1 3\nx\n0 1 5\n0.5\n"),
         "few.okc: "},
        {"a folder", folder.path("folder.okc"), folder.path("folder.okc") + " is a folder"},
        {"a cluster file's flat twin cut short", file("cut.cg", kClusters), "cut.okc: "},
    };
    // These are made after the case list: bad.okc and other.okc give the two cluster files valid
    // twins, so those cases fail in the cluster file itself, and cut.okc is a twin cut short.
    std::filesystem::create_directory(folder.path("folder.okc"));
    copyOf(twin, "bad.okc");
    copyOf(twin, "other.okc");
    file("cut.okc", "2 2\nx\n");
    // Each case first opens cars, so that a failed open has a dataset to close; the reset count is
    // taken after that open.
    for (const Case& c : cases) {
        ASSERT_TRUE(manager.openDataset(cars));
        const int resets = observer.resets;
        FailureCollector why;
        EXPECT_FALSE(manager.openDataset(c.path)) << c.what;
        expectNoDataset(c.what);
        EXPECT_GE(observer.resets, resets + 1) << c.what;
        EXPECT_THAT(why.text(), ::testing::HasSubstr(c.reason)) << c.what;
    }
}

TEST_F(DataManagerTest, ResetClosesTheDatasetAndKeepsTheImageFolder) {
    ASSERT_TRUE(manager.openDataset(file("named.okc", kNamedItems)));
    // State that reset must clear: a dimension position, a selected item and both layouts set away
    // from All.
    manager.dimensionPositions()[0] = Point2d(0.5, 0.5);
    manager.itemSelection()->emplace(1, 0);
    manager.setDimensionLayout(DimensionLayout::Treemap);
    manager.setItemLayout(ItemLayout::Rainfall);

    manager.reset();
    expectNoDataset("after reset");
    EXPECT_EQ(observer.resets, 1);
    EXPECT_TRUE(manager.dimensionPositions().empty());
    EXPECT_TRUE(manager.itemSelection()->empty());
    EXPECT_EQ(manager.dimensionLayout(), DimensionLayout::All);
    EXPECT_EQ(manager.itemLayout(), ItemLayout::All);
    EXPECT_EQ(manager.querySettings()->timeDimension(), -1);
    EXPECT_EQ(manager.imageFolder(), ""); // the next dataset may name none
    manager.reset();
    // With nothing open, a second reset frees nothing and does not notify the observer.
    EXPECT_EQ(observer.resets, 1); // nothing left to free, nothing to tell
}

TEST_F(DataManagerTest, ImagePathsJoinTheFolderWithSlashes) {
    ASSERT_TRUE(manager.openDataset(file("named.okc", kNamedItems)));
    // A folder written with backslashes keeps them as written, and is read with either; a
    // relative one lies in the dataset's folder.
    EXPECT_EQ(manager.imageFolder(), "pictures\\cars");
    EXPECT_EQ(manager.imagePath(1), folder.path("pictures/cars/second.jpg"));
    // A trailing slash or backslash is dropped, so all three spellings give /data/images.
    for (const char* imageFolder : {"/data/images/", "/data/images\\", "/data/images"}) {
        manager.setImageFolder(imageFolder);
        EXPECT_EQ(manager.imageFolder(), "/data/images") << imageFolder;
        EXPECT_EQ(manager.pathInImageFolder("7.jpg"), "/data/images/7.jpg") << imageFolder;
        // A backslash inside the name becomes a slash as well.
        EXPECT_EQ(manager.pathInImageFolder("red\\7.jpg"), "/data/images/red/7.jpg") << imageFolder;
    }
    EXPECT_EQ(manager.imagePath(5), ""); // no such item: no name, no file
}

} // namespace
