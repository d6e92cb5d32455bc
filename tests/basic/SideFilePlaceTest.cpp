#include "basic/SideFilePlace.h"

#include "basic/FailureReasons.h"
#include "basic/ReplacingFile.h"
#include "support/TempFolder.h"
#include "support/UnwritableFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/wait.h>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class SideFilePlaceTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScopedCacheHome cacheHome{folder.path("cache")};
};

// Makes the writes of every file in one of the folders fail as a full disk does.
class FullDisks {
public:
    explicit FullDisks(std::vector<std::string> folders) : folders_(std::move(folders)) {
        replacing_file::InstalledWriteFault() = [this](const std::string& path) {
            const std::string parent = std::filesystem::path(path).parent_path().string();
            for (const std::string& folder : folders_)
                if (parent == folder)
                    return ENOSPC;
            return 0;
        };
    }
    ~FullDisks() { replacing_file::InstalledWriteFault() = nullptr; }

private:
    std::vector<std::string> folders_;
};

std::string Text(const SideFilePlace& place, const std::string& extension) {
    const SideFilePlace::Found found = place.read(extension);
    return found.state == SideFilePlace::Found::Read ? found.text : "(" + found.problem + ")";
}

TEST_F(SideFilePlaceTest, SideFilesGoBesideAWritableDatasetAndSayNothing) {
    const SideFilePlace place = SideFilePlace::forDataset(folder.path("cars.okc"));
    EXPECT_EQ(place.basePath(), folder.path("cars"));
    FailureCollector why;
    EXPECT_EQ(place.write(".cov", "distances\n"), SideFilePlace::Kept::Beside);
    EXPECT_EQ(folder.read("cars.cov"), "distances\n");
    EXPECT_EQ(place.readPath(".cov"), folder.path("cars.cov"));
    EXPECT_EQ(Text(place, ".cov"), "distances\n");
    EXPECT_EQ(place.read(".pos").state, SideFilePlace::Found::Missing);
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
    EXPECT_EQ(Text(place, ".pos"), "shipped");
    EXPECT_EQ(place.readPath(".cov"), place.cachePath(".cov")) << "where it will be written";

    FailureCollector why;
    EXPECT_EQ(place.write(".cov", "distances"), SideFilePlace::Kept::InCache);
    EXPECT_THAT(place.cachePath(".cov"), StartsWith(folder.path("cache/nurk/side-files/cars-")));
    EXPECT_EQ(place.cachePath(".cov"), place.cacheFolder() + "/cars.cov");
    EXPECT_EQ(Text(place, ".cov"), "distances");
    ASSERT_EQ(why.reasons().size(), 1u) << why.text();
    EXPECT_THAT(why.text(),
                HasSubstr("the folder " + folder.path("dvd/one") + " cannot be written"));
    EXPECT_THAT(why.text(), HasSubstr("kept in " + place.cacheFolder()));

    // Told once; a side file made again in the cache is found before the stale one beside,
    // which stays.
    place.write(".ios", "rebuilt");
    EXPECT_EQ(why.reasons().size(), 1u) << "told once: " << why.text();
    EXPECT_EQ(Text(place, ".ios"), "rebuilt");
    EXPECT_EQ(folder.read("dvd/one/cars.ios"), "stale");

    // The key is the dataset's absolute path: the same name elsewhere has a folder of its own.
    const SideFilePlace other(folder.path("dvd/two/cars"));
    EXPECT_NE(other.cacheFolder(), place.cacheFolder());
    other.write(".cov", "others");
    EXPECT_EQ(why.reasons().size(), 2u) << why.text();
    EXPECT_EQ(Text(place, ".cov"), "distances");
}

TEST_F(SideFilePlaceTest, NamesUpToTheFileSystemsLimitWork) {
    const std::size_t limit = replacing_file::NameLimit(folder.path(""));
    const std::string base(limit - 4, 'n');
    const SideFilePlace place(folder.path(base));
    FailureCollector why;
    // The name just fits beside, and so does the temporary name it is written under.
    EXPECT_EQ(place.write(".cov", "distances"), SideFilePlace::Kept::Beside);
    EXPECT_EQ(folder.names(), (std::set<std::string>{base + ".cov"}));
    EXPECT_TRUE(why.empty()) << why.text();

    // A longer side file name goes to the cache, cut to fit there.
    EXPECT_EQ(place.write(".dims.cg", "tree"), SideFilePlace::Kept::InCache);
    EXPECT_LE(std::filesystem::path(place.cachePath(".dims.cg")).filename().string().size(), limit);
    EXPECT_EQ(Text(place, ".dims.cg"), "tree");
    EXPECT_THAT(why.text(), HasSubstr("is longer than the file system takes"));
}

// A full disk beside the dataset sends the side files to the cache, and a full cache keeps
// them in memory; each message says where they are, and a later write that succeeds on
// disk takes the place of the one in memory.
TEST_F(SideFilePlaceTest, AFullDiskSendsSideFilesToTheCacheThenToMemory) {
    folder.write("cars.pos", "left from before");
    const SideFilePlace place(folder.path("cars"));
    const std::string beside = std::filesystem::path(folder.path("cars")).parent_path().string();
    FailureCollector why;
    {
        const FullDisks full({beside});
        EXPECT_EQ(place.write(".pos", "new"), SideFilePlace::Kept::InCache);
        EXPECT_EQ(Text(place, ".pos"), "new") << "not the file left beside";
        ASSERT_EQ(why.reasons().size(), 1u) << why.text();
        EXPECT_THAT(why.text(), HasSubstr("cannot be written beside it (the disk is full), so "
                                          "they are kept in " +
                                          place.cacheFolder()));
    }
    {
        const FullDisks full({beside, place.cacheFolder()});
        EXPECT_EQ(place.write(".ios", "positions"), SideFilePlace::Kept::InMemory);
        EXPECT_EQ(Text(place, ".ios"), "positions");
        EXPECT_EQ(place.read(".ios").where, "memory");
        EXPECT_FALSE(std::filesystem::exists(place.cachePath(".ios")));
        ASSERT_EQ(why.reasons().size(), 2u) << why.text();
        EXPECT_THAT(why.reasons()[1],
                    HasSubstr("can be written neither beside it (the disk is full) nor in " +
                              place.cacheFolder() +
                              " (the disk is full), so they are kept in memory until the "
                              "program ends."));
    }
    EXPECT_EQ(place.write(".ios", "on disk"), SideFilePlace::Kept::Beside);
    EXPECT_EQ(place.read(".ios").where, folder.path("cars.ios"));
    EXPECT_EQ(Text(place, ".ios"), "on disk");
    place.remove(".pos");
    EXPECT_EQ(place.read(".pos").state, SideFilePlace::Found::Missing);
    for (const std::string& name : folder.names())
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

TEST_F(SideFilePlaceTest, WithoutACacheFolderTheyAreKeptInMemoryAndSaySo) {
    std::filesystem::create_directory(folder.path("locked"));
    const UnwritableFolder locked(folder.path("locked"));
    folder.write("blocked", "a file where the cache folder should be");
    const ScopedCacheHome blocked(folder.path("blocked"));
    const SideFilePlace place(folder.path("locked/cars"));
    FailureCollector why;
    EXPECT_EQ(place.write(".cov", "distances"), SideFilePlace::Kept::InMemory);
    EXPECT_EQ(Text(place, ".cov"), "distances");
    EXPECT_THAT(why.text(),
                HasSubstr("can be written neither beside it (the folder " + folder.path("locked") +
                          " cannot be written) nor in " + place.cacheFolder()));
    EXPECT_THAT(why.text(), HasSubstr("kept in memory until the program ends"));
    place.remove(".cov");
}

// A side file's temporaries that a killed program left are removed by the next write of it;
// those of a program that still runs, and other files, stay.
TEST_F(SideFilePlaceTest, TemporariesOfAProgramThatIsGoneAreRemoved) {
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = "cars.cov.part" + std::to_string(gone) + "-0";
    const std::string alive = "cars.cov.part" + std::to_string(getppid()) + "-3";
    for (const std::string& name :
         {dead, alive, std::string("cars.co.part1-1"), std::string("cars.cov.part12")})
        folder.write(name, "left");
    SideFilePlace(folder.path("cars")).write(".cov", "distances");
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"cars.cov", alive, "cars.co.part1-1", "cars.cov.part12"}));
}

// A real full file system where one can be mounted (the superuser on a machine that lets
// it): the write beside fails with ENOSPC and the side file goes to the cache.
TEST_F(SideFilePlaceTest, ATinyFullFileSystemSendsSideFilesToTheCache) {
    const std::string tiny = folder.path("tiny");
    std::filesystem::create_directory(tiny);
    if (mount("tmpfs", tiny.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a 64k tmpfs cannot be mounted here (" << std::strerror(errno)
                     << "); the injected full disk of the test above stands in for it";
    struct Unmount {
        std::string path;
        ~Unmount() { umount(path.c_str()); }
    } unmount{tiny};
    std::ofstream(tiny + "/cars.okc") << "1 1\nx\n0 1 5\n0.5\n";
    std::ofstream(tiny + "/filler", std::ios::binary) << std::string(256 * 1024, 'x');
    const SideFilePlace place(tiny + "/cars");
    FailureCollector why;
    EXPECT_EQ(place.write(".ios", std::string(8192, '1')), SideFilePlace::Kept::InCache);
    EXPECT_THAT(why.text(), HasSubstr("(the disk is full)"));
    EXPECT_EQ(Text(place, ".ios"), std::string(8192, '1'));
    EXPECT_FALSE(std::filesystem::exists(tiny + "/cars.ios"));
}

} // namespace
