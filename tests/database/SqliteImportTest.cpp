#include "DatasetSuite.h"
#include "HeldSqliteLock.h"
#include "InterruptedImport.h"

#include "basic/Feedback.h"
#include "database/DatasetImporter.h"
#include "database/OdbcRowInserter.h"
#include "database/SqliteRowInserter.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Texts with quotes, UTF-8 and Latin-1 (converted on the way in), numbers of seventeen
// digits and at both ends of a range of 1e300.
const char kDataset[] = "3 4 images\nN: kind\nx\ny\n"
                        "O'Brien (0) M\xC3\xBCller (1)\n-1e300 1e300 5\n-1e300 1e300 5\n"
                        "it's O'Brien 1.5 -1e300\n"
                        "q\"uote M\xC3\xBCller 0.30000000000000004 -2\n"
                        "caf\xE9 \xE9t\xE9 1e300 1e300\n"
                        "plain O'Brien 123456.789012345 -0\n";

} // namespace

// On a database file the import writes through the SQLite library, and its rows are the
// rows that the import through the driver makes.
TEST_P(DatasetTest, SqliteImportWritesTheFileDirectlyWithTheConnectionsRows) {
    const std::string path = writeDataFile(kDataset);
    ASSERT_TRUE(import(path)) << lastReport_;
    const std::string table = DescribedTable(path);

    // A database in memory has no file, so its import goes through the driver.
    DatabaseFacade memory("DRIVER=SQLite3;Database=:memory:", "", "");
    ASSERT_TRUE(memory.isConnected());
    ASSERT_TRUE(DatasetImporter().import(memory, path, true));
    const std::string memoryTable = DescribedTable(path);

    const std::string select = "select t0, t1, t2, randomColumn, itemID, description from ";
    std::unique_ptr<ResultSet> direct(db_->query(select + table + " order by itemID"));
    std::unique_ptr<ResultSet> driver(memory.query(select + memoryTable + " order by itemID"));
    ASSERT_TRUE(direct && driver);
    const std::vector<std::string> names = {"it's", "q\"uote", "caf\xC3\xA9", "plain"};
    const std::vector<std::string> kinds = {"O'Brien", "M\xC3\xBCller", "\xC3\xA9t\xC3\xA9",
                                            "O'Brien"};
    const double numbers[] = {1.5, 0.30000000000000004, 1e300, 123456.789012345};
    int row = 0;
    for (; !direct->eof() && !driver->eof(); ++row) {
        direct->next();
        driver->next();
        SCOPED_TRACE(row);
        EXPECT_EQ(direct->getString(0), kinds[row]);
        EXPECT_EQ(direct->getString(5), names[row]);
        // The driver reads numbers back as texts of fifteen digits.
        EXPECT_DOUBLE_EQ(direct->getDouble(1), numbers[row]);
        EXPECT_EQ(direct->getInt(4), row);
        for (int column = 0; column < 6; ++column) {
            SCOPED_TRACE(column);
            ASSERT_EQ(direct->isNull(column), driver->isNull(column));
            if (direct->isNull(column))
                continue;
            if (column == 0 || column == 5) {
                EXPECT_EQ(direct->getString(column), driver->getString(column));
            } else if (column != 3) { // randomColumn is drawn anew by each import
                EXPECT_EQ(direct->getDouble(column), driver->getDouble(column));
            }
        }
    }
    EXPECT_EQ(row, 4);
    EXPECT_TRUE(direct->eof() && driver->eof());

    EXPECT_TRUE(dynamic_cast<SqliteRowInserter*>(RowInserter::open(*db_).get()));
    EXPECT_TRUE(dynamic_cast<OdbcRowInserter*>(RowInserter::open(memory).get()));
}

// A reader on another connection keeps the file from being committed once every row went
// in: the import fails with the library's own words and leaves nothing behind.
TEST_P(DatasetTest, SqliteImportThatCannotCommitLeavesNothing) {
    const std::string other = createTable("v integer");
    ASSERT_TRUE(db_->execute("insert into " + other + " values (1)") && db_->commit());
    const std::unique_ptr<DatabaseFacade> reader = connectAgain();
    std::unique_ptr<ResultSet> reading(reader->query("select v from " + other));
    ASSERT_TRUE(reading);

    const std::string path = writeDataFile(GeneratedDataset(3000, false));
    EXPECT_FALSE(import(path));
    EXPECT_THAT(lastReasons_, HasSubstr("database is locked"));
    EXPECT_THAT(lastReasons_, HasSubstr("the rows could not be committed"));
    reading.reset();
    EXPECT_FALSE(tableExists(DatasetImporter::tableNameFor(path)));
    EXPECT_FALSE(FileExists(DatasetImporter::descriptionPathFor(path)));
    EXPECT_FALSE(FileExists(DatasetImporter::distancePathFor(path)));
    ASSERT_TRUE(import(path)) << lastReport_;
}

// Another program's write lock (readers still read) makes the import wait under the progress
// dialog, saying what for: it goes on once the lock is released, and Cancel ends it with
// nothing left behind.
TEST_P(DatasetTest, SqliteImportWaitsForAnotherProgramsWriteLockUntilReleasedOrCancelled) {
    const std::string file = db_->sqliteFile();
    ASSERT_FALSE(file.empty());
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "released");
        const std::string path = writeDataFile(GeneratedDataset(10, false));
        HeldSqliteLock lock(file, "begin immediate");
        ASSERT_TRUE(lock.held());
        // The first report is the import's own first step, the second one the first wait.
        InterruptingFeedback feedback(2, [&] {
            if (!cancel)
                lock.release();
            return !cancel;
        });
        StartProgress("Open in progress", "Load dataset", 100);
        const bool imported = import(path);
        EndProgress();
        lock.release();
        EXPECT_THAT(feedback.reachedWith(),
                    HasSubstr("The database " + file + " is locked by another program"));
        EXPECT_EQ(imported, !cancel) << lastReasons_;
        EXPECT_EQ(tableExists(DatasetImporter::tableNameFor(path)), !cancel);
        EXPECT_EQ(FileExists(DatasetImporter::descriptionPathFor(path)), !cancel);
        if (cancel) {
            EXPECT_THAT(lastReasons_, HasSubstr("the wait for it was cancelled"));
        }
    }
}
