#include "DatasetSuite.h"
#include "HeldSqliteLock.h"

#include "basic/FailureReasons.h"
#include "basic/ItemBlock.h"
#include "basic/QuerySettings.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

int CountRows(ItemIterator& items) {
    int rows = 0;
    while (items.next())
        ++rows;
    return rows;
}

// The rows of the first block of a column iterator.
int FirstBlockRows(RecordIterator<ItemBlock>& columns) {
    const ItemBlock* block = columns.next();
    return block ? block->count() : -1;
}

} // namespace

// The data source reads the file through the SQLite library beside the connection and holds
// no lock once its rows are read: another program can take the file at once.
TEST_P(DatasetTest, SqliteReadsLeaveTheFileFree) {
    std::unique_ptr<OpenedDataset> dataset = importAndOpen(copySample("cars.okc"));
    ASSERT_TRUE(dataset->loaded);
    QuerySettings settings;
    EXPECT_EQ(
        FirstBlockRows(*dataset->source->createColumnIterator(&dataset->dimensions, &settings)),
        392);
    auto items = dataset->source->createItemIterator(&dataset->dimensions, &settings, false, false,
                                                     0, true, false);
    ASSERT_TRUE(items->next());
    items.reset(); // a read given up half-way ends as well

    EXPECT_TRUE(HeldSqliteLock(db_->sqliteFile(), "begin exclusive").held());
}

// A file that another program holds locked is waited for as every wait for a lock is; when
// the wait gives up, the read gives no rows and says why.
TEST_P(DatasetTest, SqliteReadOfALockedFileFailsWithTheReason) {
    std::unique_ptr<OpenedDataset> dataset = importAndOpen(copySample("cars.okc"));
    ASSERT_TRUE(dataset->loaded);
    QuerySettings settings;
    HeldSqliteLock lock(db_->sqliteFile(), "begin exclusive");
    ASSERT_TRUE(lock.held());

    FailureCollector why;
    StderrOf([&] {
        EXPECT_EQ(
            FirstBlockRows(*dataset->source->createColumnIterator(&dataset->dimensions, &settings)),
            0);
    });
    EXPECT_THAT(why.text(), HasSubstr("locked"));
    EXPECT_THAT(why.text(), HasSubstr(db_->sqliteFile()));

    lock.release();
    EXPECT_EQ(
        FirstBlockRows(*dataset->source->createColumnIterator(&dataset->dimensions, &settings)),
        392)
        << "the next read finds the file free";
}

// While the connection holds writes not committed yet, only it sees them: the rows are read
// through it.
TEST_P(DatasetTest, SqliteReadsSeeTheConnectionsOwnUncommittedWrites) {
    std::unique_ptr<OpenedDataset> dataset = importAndOpen(copySample("cars.okc"));
    ASSERT_TRUE(dataset->loaded);
    ASSERT_TRUE(db_->execute("insert into " + DescribedTable(dataset->path) +
                             " (t0, randomColumn, itemID) values (1, 0.5, 392)"));
    QuerySettings settings;
    EXPECT_EQ(CountRows(*dataset->source->createItemIterator(&dataset->dimensions, &settings, false,
                                                             false, 0, false, false)),
              393);
    ASSERT_TRUE(db_->rollback());
    EXPECT_EQ(CountRows(*dataset->source->createItemIterator(&dataset->dimensions, &settings, false,
                                                             false, 0, false, false)),
              392);
}
