#include "basic/SideFilePlace.h"

#include "basic/FailureReasons.h"
#include "basic/ReplacingFile.h"
#include "support/TempFolder.h"
#include "support/UnwritableFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class SideFilePlaceTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScopedCacheHome cacheHome{folder.path("cache")};
};

TEST_F(SideFilePlaceTest, SideFilesGoBesideAWritableDatasetAndSayNothing) {
    const SideFilePlace place = SideFilePlace::forDataset(folder.path("cars.okc"));
    EXPECT_EQ(place.basePath(), folder.path("cars"));
    FailureCollector why;
    EXPECT_EQ(place.writePath(".cov"), folder.path("cars.cov"));
    EXPECT_EQ(place.readPath(".cov"), folder.path("cars.cov"));
    EXPECT_TRUE(why.empty()) << why.text();
    EXPECT_FALSE(folder.has("cache"));
}

TEST_F(SideFilePlaceTest, AFolderThatCannotBeWrittenKeepsItsSideFilesInTheCache) {
    std::filesystem::create_directories(folder.path("dvd/one"));
    std::filesystem::create_directories(folder.path("dvd/two"));
    folder.write("dvd/one/cars.pos", "shipped");
    folder.write("dvd/one/cars.ios", "stale");
    const UnwritableFolder one(folder.path("dvd/one")), two(folder.path("dvd/two"));
    const SideFilePlace place(folder.path("dvd/one/cars"));

    // What the folder came with is read while the cache has nothing of its own.
    EXPECT_EQ(place.readPath(".pos"), folder.path("dvd/one/cars.pos"));
    EXPECT_EQ(place.readPath(".cov"), place.cachePath(".cov")) << "where it will be written";

    FailureCollector why;
    const std::string cov = place.writePath(".cov");
    EXPECT_THAT(cov, StartsWith(folder.path("cache/nurk/side-files/cars-")));
    EXPECT_EQ(cov, place.cacheFolder() + "/cars.cov");
    EXPECT_TRUE(std::filesystem::is_directory(place.cacheFolder()));
    ASSERT_EQ(why.reasons().size(), 1u) << why.text();
    EXPECT_THAT(why.text(),
                HasSubstr("the folder " + folder.path("dvd/one") + " cannot be written"));
    EXPECT_THAT(why.text(), HasSubstr("kept in " + place.cacheFolder()));
    place.writePath(".ios");
    SideFilePlace(folder.path("dvd/one/cars")).writePath(".pos");
    EXPECT_EQ(why.reasons().size(), 1u) << "told once: " << why.text();

    // A side file made again in the cache is found before the stale one beside.
    ASSERT_TRUE(WriteFileReplacing(place.writePath(".ios"), "rebuilt"));
    EXPECT_EQ(place.readPath(".ios"), place.cachePath(".ios"));

    // The key is the dataset's absolute path: the same name elsewhere has a folder of its own.
    const SideFilePlace other(folder.path("dvd/two/cars"));
    EXPECT_NE(other.cacheFolder(), place.cacheFolder());
    other.writePath(".cov");
    EXPECT_EQ(why.reasons().size(), 2u) << why.text();
}

TEST_F(SideFilePlaceTest, NamesUpToTheFileSystemsLimitWork) {
    const std::size_t limit = replacing_file::NameLimit(folder.path(""));
    const std::string base(limit - 4, 'n');
    const SideFilePlace place(folder.path(base));
    FailureCollector why;
    // The name just fits beside, and so does the temporary name it is written under.
    const std::string cov = place.writePath(".cov");
    EXPECT_EQ(cov, folder.path(base + ".cov"));
    ASSERT_TRUE(WriteFileReplacing(cov, "distances"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{base + ".cov"}));
    EXPECT_TRUE(why.empty()) << why.text();

    // A longer side file name goes to the cache, cut to fit there.
    const std::string tree = place.writePath(".dims.cg");
    EXPECT_EQ(tree.rfind(place.cacheFolder(), 0), 0u) << tree;
    EXPECT_LE(std::filesystem::path(tree).filename().string().size(), limit);
    ASSERT_TRUE(WriteFileReplacing(tree, "tree"));
    EXPECT_EQ(place.readPath(".dims.cg"), tree);
    EXPECT_THAT(why.text(), HasSubstr("is longer than the file system takes"));
}

TEST_F(SideFilePlaceTest, SaysWhyWhenTheCacheCannotBeMadeEither) {
    std::filesystem::create_directory(folder.path("locked"));
    const UnwritableFolder locked(folder.path("locked"));
    folder.write("blocked", "a file where the cache folder should be");
    const ScopedCacheHome blocked(folder.path("blocked"));
    const SideFilePlace place(folder.path("locked/cars"));
    FailureCollector why;
    EXPECT_FALSE(WriteFileReplacing(place.writePath(".cov"), "distances"));
    EXPECT_THAT(why.text(),
                HasSubstr("can be written neither beside it (the folder " + folder.path("locked") +
                          " cannot be written) nor in " + place.cacheFolder()));
}

} // namespace
