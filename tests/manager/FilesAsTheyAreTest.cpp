// The dataset shown is the one on disk now: side files made from another version of the flat
// file are made again, files that are no regular files are refused before they are opened,
// and layouts that no disk takes are kept in memory.

#include "ManagerFixtures.h"

#include "basic/FailureReasons.h"
#include "basic/ReplacingFile.h"
#include "basic/SideFilePlace.h"
#include "support/UnwritableFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

using ::testing::HasSubstr;

class FilesAsTheyAreTest : public ::testing::Test, protected ManagerFixture {
protected:
    // Every layout that writes a side file: scaled and treemap dimensions, scaled items.
    void layOutEverything(const std::string& what) {
        manager.setDimensionLayout(DimensionLayout::Treemap);
        EXPECT_EQ(manager.dimensionPositions().size(), 8u) << what << ": treemap";
        manager.setDimensionLayout(DimensionLayout::All);
        EXPECT_EQ(manager.dimensionPositions().size(), 8u) << what << ": scaled";
        manager.setItemLayout(ItemLayout::All);
        EXPECT_EQ(manager.itemPositions().size(), 392u) << what << ": items";
    }
    // The normalized values of the item at a row.
    std::vector<double> itemValues(int row) {
        auto items = manager.createItemIterator(manager.dimensions(), ValueColumns::One,
                                                ItemValues::Normalized, ItemDescriptions::Without);
        for (int r = 0; ItemRecord* record = items->next(); ++r) {
            if (r < row)
                continue;
            std::vector<double> values;
            for (int d = 0; d < manager.dimensions()->count(); ++d)
                values.push_back(record->value(0, 0, d));
            return values;
        }
        return {};
    }
    std::optional<SourceStamp> recordOf(const std::string& name) const {
        return ReadSourceRecord(folder.path(name));
    }

    ScopedCacheHome cacheHome{folder.path("cache")};
};

const char* const kLayoutFiles[] = {"cars.cov", "cars.pos", "cars.dims.cg", "cars.tre", "cars.ios"};

// The items of cars.okc in the opposite order: another dataset of the same counts, whose old
// layouts would fit it.
std::string ReversedCars() {
    std::ifstream file(SampleDataset("cars.okc"), std::ios::binary);
    std::istringstream in(std::string(std::istreambuf_iterator<char>(file), {}));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string text;
    for (std::size_t i = 0; i < 17; ++i)
        text += lines[i] + "\n";
    for (std::size_t i = lines.size(); i > 17; --i)
        text += lines[i - 1] + "\n";
    return text;
}

// A flat file replaced by another of the same counts has the side files of the old one
// removed at the next open, which says so in one line; the layouts are made again from the
// new items, each side file with the record of the file it was made from.
TEST_F(FilesAsTheyAreTest, SideFilesOfAnotherVersionOfTheFlatFileAreMadeAgain) {
    const std::string path = copyOf(SampleDataset("cars.okc"), "cars.okc");
    ASSERT_TRUE(manager.openDataset(path));
    layOutEverything("first open");
    const std::optional<SourceStamp> first = SourceStamp::of(path);
    for (const char* name : kLayoutFiles)
        EXPECT_EQ(recordOf(name), first) << name;
    const std::string oldPositions = WithoutRecord(folder.read("cars.ios"));
    const std::vector<double> oldLast = itemValues(391);

    folder.write("cars.okc", ReversedCars());
    FailureCollector why;
    ASSERT_TRUE(manager.openDataset(path));
    EXPECT_EQ(itemValues(0), oldLast) << "the items of the file as it is now";
    EXPECT_EQ(why.text(), folder.path("cars") +
                              ".okc changed since its side files (.cov, .pos, .tre, .dims.cg, "
                              ".ios) were made: they are made again from it as they are needed.");
    for (const char* name : kLayoutFiles)
        EXPECT_FALSE(hasFile(name)) << name;
    layOutEverything("reopened");
    const std::optional<SourceStamp> now = SourceStamp::of(path);
    ASSERT_NE(now, first);
    for (const char* name : kLayoutFiles)
        EXPECT_EQ(recordOf(name), now) << name;
    EXPECT_NE(WithoutRecord(folder.read("cars.ios")), oldPositions);

    // Unchanged, the next open uses them and says nothing.
    why.clear();
    ASSERT_TRUE(manager.openDataset(path));
    EXPECT_TRUE(why.empty()) << why.text();
    EXPECT_TRUE(hasFile("cars.ios"));
}

// Side files written before the record came are judged by their times: made after the flat
// file's last change they are used, made before it they are made again.
TEST_F(FilesAsTheyAreTest, SideFilesWithoutARecordAreJudgedByTheirTimes) {
    const std::string positions = "0.1 0.2\n0.3 0.4\n0.5 0.6\n0.7 0.8\n2";
    const std::string path = file("four.okc", kFourDimensions);
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older than the flat file" : "newer");
        file("four.cov", kFourDistances);
        file("four.pos", positions);
        if (older) { // changed a second after the side files were made
            const std::int64_t later = *ModifiedNs(folder.path("four.pos")) + 1000000000;
            const timespec times[2] = {{0, UTIME_OMIT}, {later / 1000000000, later % 1000000000}};
            utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
        FailureCollector why;
        ASSERT_TRUE(manager.openDataset(path));
        manager.setDimensionLayout(DimensionLayout::All);
        ASSERT_EQ(manager.dimensionPositions().size(), 4u);
        EXPECT_EQ(manager.dimensionPositions()[0].x == 0.1, !older);
        EXPECT_EQ(WithoutRecord(folder.read("four.pos")) == positions, !older);
        EXPECT_EQ(why.empty(), !older) << why.text();
    }
}

// A named pipe, a device or a folder named as a dataset is refused before anything opens it
// (a pipe would wait for a writer), naming what it is; so is such a flat twin of a
// description.
TEST_F(FilesAsTheyAreTest, FilesThatAreNoRegularFilesAreRefusedBeforeTheyAreOpened) {
    ASSERT_EQ(mkfifo(folder.path("pipe.okc").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder.path("device.okc"));
    std::filesystem::create_directory(folder.path("folder.okc"));
    ASSERT_EQ(mkfifo(folder.path("twin.okc").c_str(), 0600), 0);
    file("twin.db", "1 1\nx\n0 1 5\nwxtwin twin.cov\n");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder.path("pipe.okc"),
         folder.path("pipe.okc") + " is a named pipe, not a dataset file."},
        {folder.path("device.okc"),
         folder.path("device.okc") + " is a device, not a dataset file."},
        {folder.path("folder.okc"),
         folder.path("folder.okc") + " is a folder, not a dataset file."},
        {folder.path("twin.db"),
         "its flat file " + folder.path("twin.okc") + ", which is a named pipe."},
    };
    for (const auto& c : cases) {
        FailureCollector why;
        EXPECT_FALSE(manager.openDataset(c.path)) << c.path;
        EXPECT_THAT(why.text(), HasSubstr(c.reason));
    }
}

// A full disk beside the dataset and in the cache: every layout is made all the same and
// kept in memory for the run, and the messages say where each went.
TEST_F(FilesAsTheyAreTest, LayoutsThatNoDiskTakesAreKeptInMemory) {
    const std::string path = copyOf(SampleDataset("cars.okc"), "cars.okc");
    const SideFilePlace place(folder.path("cars"));
    const std::string beside = std::filesystem::path(path).parent_path().string();
    std::string full = beside;
    replacing_file::InstalledWriteFault() = [&](const std::string& written) {
        const std::string parent = std::filesystem::path(written).parent_path().string();
        return parent == beside || parent == full ? ENOSPC : 0;
    };
    FailureCollector why;
    ASSERT_TRUE(manager.openDataset(path));
    manager.setDimensionLayout(DimensionLayout::All);
    EXPECT_EQ(manager.dimensionPositions().size(), 8u);
    ASSERT_EQ(why.reasons().size(), 1u) << why.text();
    EXPECT_THAT(why.text(),
                HasSubstr("(the disk is full), so they are kept in " + place.cacheFolder()));

    full = place.cacheFolder();
    manager.setDimensionLayout(DimensionLayout::Treemap);
    manager.setItemLayout(ItemLayout::All);
    EXPECT_EQ(manager.dimensionPositions().size(), 8u) << "treemap";
    EXPECT_EQ(manager.itemPositions().size(), 392u);
    ASSERT_EQ(why.reasons().size(), 2u) << why.text();
    EXPECT_THAT(why.reasons()[1], HasSubstr("kept in memory until the program ends"));
    replacing_file::InstalledWriteFault() = nullptr;

    // The run finds them in memory: nothing is made again.
    DataManager again;
    ASSERT_TRUE(again.openDataset(path));
    EXPECT_EQ(SideFilePlace(folder.path("cars")).read(".ios").where, "memory");
    again.setItemLayout(ItemLayout::All);
    EXPECT_EQ(again.itemPositions().size(), 392u);
    for (const char* extension : {".dims.cg", ".tre", ".ios"})
        place.remove(extension);
    for (const std::string& name : folder.names())
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

} // namespace
