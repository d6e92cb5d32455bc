#include "DatasetSuite.h"
#include "InterruptedImport.h"
#include "TestDatabases.h"

#include "basic/FailureReasons.h"
#include "basic/FileLock.h"
#include "database/DatasetImporter.h"

#include <gmock/gmock.h>

#include <filesystem>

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
