#include "DatasetSuite.h"
#include "InterruptedImport.h"
#include "TestDatabases.h"

#include "basic/FailureReasons.h"
#include "basic/FileLock.h"
#include "database/DatasetImporter.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

using ::testing::HasSubstr;

// While another program imports the file (it holds the file's lock), an import waits, saying
// so; once the other is done it opens what the other made instead of making a second table.
TEST_P(DatasetTest, AnImportWaitsForAnotherOfTheSameFileAndUsesItsTable) {
    const std::string path = copySample("cars.okc");
    const std::string table = DatasetImporter::tableNameFor(path);
    auto otherLock = std::make_unique<FileLock>(path);
    ASSERT_EQ(otherLock->tryLock(), FileLock::Outcome::Held);
    const std::unique_ptr<DatabaseFacade> other = connectAgain();
    bool otherImported = false;
    {
        // The first report is the wait's; the other program ends its import meanwhile.
        InterruptingFeedback waiting(1, [&] {
            otherLock.reset();
            DatasetImporter first;
            otherImported = first.import(*other, path, true); // its stderr is captured
            return true;
        });
        DatasetImporter second;
        bool imported = false;
        const std::string report = StderrOf([&] { imported = second.import(*db_, path, true); });
        ASSERT_TRUE(imported) << report;
        EXPECT_EQ(second.descriptionPath(), DatasetImporter::descriptionPathFor(path));
        EXPECT_EQ(second.table(), "") << "it made none";
        EXPECT_THAT(waiting.reachedWith(),
                    HasSubstr("Another program is importing " +
                              std::filesystem::path(path).filename().string()));
    }
    ASSERT_TRUE(otherImported);
    EXPECT_EQ(DescribedTable(path), table);
    EXPECT_EQ(countRows(*db_, table), 392);
    EXPECT_FALSE(tableExists(table + "_2")) << "no second table";
}

TEST_P(DatasetTest, CancelWhileAnotherProgramImportsTheFileLeavesNothing) {
    const std::string path = copySample("cars.okc");
    FileLock otherLock(path);
    ASSERT_EQ(otherLock.tryLock(), FileLock::Outcome::Held);
    FailureCollector why;
    {
        InterruptingFeedback cancel(3, [] { return false; });
        EXPECT_FALSE(import(path));
        EXPECT_THAT(cancel.reachedWith(), HasSubstr("waiting for it to finish"));
    }
    EXPECT_THAT(why.text(), HasSubstr("another program is importing the file into the "
                                      "database; the wait for it was cancelled"));
    EXPECT_FALSE(tableExists(DatasetImporter::tableNameFor(path)));
    EXPECT_FALSE(FileExists(DatasetImporter::descriptionPathFor(path)));
}

// Another program (that holds no lock of the file, as on a file system without locks) makes
// a table of the name this import chose before this import makes it: the import takes the
// next free name and says nothing of the clash.
TEST_P(DatasetTest, ATableNameTakenAfterTheCheckGivesWayToTheNextFreeOne) {
    const std::string path = copySample("cars.okc");
    const std::string table = DatasetImporter::tableNameFor(path);
    const std::unique_ptr<DatabaseFacade> other = connectAgain();
    ASSERT_TRUE(other->execute("create table " + table + " (v integer)"));
    // Not committed yet, so the import finds the name free; its create waits for the other's
    // transaction, which then takes the name. The wait may outlast the short test limit on a
    // loaded machine, and it ends at the commit anyway.
    LockWaitLimits patient = TestLockWaits();
    patient.longestMilliseconds = 30000;
    SetLockWaitLimits(patient);
    std::thread commitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        other->commit();
    });
    FailureCollector why;
    const bool imported = import(path);
    commitLater.join();
    ASSERT_TRUE(imported) << lastReport_;
    EXPECT_EQ(DescribedTable(path), table + "_2");
    EXPECT_EQ(countRows(*db_, table + "_2"), 392);
    EXPECT_EQ(countRows(*db_, table), 0) << "the other's table is left alone";
    EXPECT_TRUE(why.empty()) << why.text();
}
