#include "DatasetSuite.h"
#include "InterruptedImport.h"

#include "basic/FailureReasons.h"
#include "database/DatasetImporter.h"

#include <gmock/gmock.h>

#include <filesystem>

using ::testing::HasSubstr;

// Cancel at any step takes the import back like any failure, says so, and the next import
// of the file goes through.
TEST_P(DatasetTest, CancelledImportLeavesNothingAndTheNextImportWorks) {
    struct Case {
        std::string name;
        bool twoScans;
        int report; // the progress report at which the user has pressed Cancel
        std::string step;
    };
    const Case cases[] = {
        {"before the table is made", false, 1, "Inserting dataset into the database and"},
        {"while the rows go in", false, 2, "Inserting dataset into the database and"},
        {"before the side files", false, 4, "Inserting dataset into the database succeeded"},
        {"in the second scan", true, 5, "Second scan: Building dimension similarity table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int rows = 3000;
        const std::string path = writeDataFile(GeneratedDataset(rows, c.twoScans));
        const std::string table = DatasetImporter::tableNameFor(path);
        FailureCollector why;
        {
            InterruptingFeedback cancel(c.report, [] { return false; });
            EXPECT_FALSE(import(path));
            EXPECT_THAT(cancel.reachedWith(), HasSubstr(c.step));
        }
        EXPECT_THAT(why.text(), HasSubstr("cancelled"));
        EXPECT_FALSE(tableExists(table));
        EXPECT_FALSE(FileExists(DatasetImporter::descriptionPathFor(path)));
        EXPECT_FALSE(FileExists(DatasetImporter::distancePathFor(path)));

        ASSERT_TRUE(import(path)) << lastReport_;
        EXPECT_EQ(countRows(*db_, table), rows);
    }
}
