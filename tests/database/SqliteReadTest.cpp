#include "DatasetSuite.h"

#include "basic/FailureReasons.h"
#include "basic/ItemBlock.h"
#include "basic/QuerySettings.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <chrono>

using ::testing::HasSubstr;

namespace {

// The SQLite file of a test's connection text.
std::string FileOf(const std::string& connectionText) {
    const std::string key = "Database=";
    const size_t start = connectionText.find(key) + key.size();
    return connectionText.substr(start, connectionText.find(';', start) - start);
}

int CountRows(ItemIterator& items) {
    int rows = 0;
    while (items.next())
        ++rows;
    return rows;
}

// The rows of the first block of a column iterator.
int FirstBlockRows(ItemIterator& columns) {
    auto* block = static_cast<ItemBlock*>(columns.next());
    return block ? block->count() : -1;
}

struct SqliteHandle {
    sqlite3* connection = nullptr;
    explicit SqliteHandle(const std::string& file) { sqlite3_open(file.c_str(), &connection); }
    ~SqliteHandle() { sqlite3_close(connection); }
    int run(const char* sql) { return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr); }
};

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

    SqliteHandle other(FileOf(connectionText_));
    EXPECT_EQ(other.run("begin exclusive"), SQLITE_OK) << sqlite3_errmsg(other.connection);
    other.run("rollback");
}

// A file that another program holds locked gives no rows after a short wait, and says why.
TEST_P(DatasetTest, SqliteReadOfALockedFileFailsWithTheReason) {
    std::unique_ptr<OpenedDataset> dataset = importAndOpen(copySample("cars.okc"));
    ASSERT_TRUE(dataset->loaded);
    QuerySettings settings;
    SqliteHandle other(FileOf(connectionText_));
    ASSERT_EQ(other.run("begin exclusive"), SQLITE_OK);

    FailureCollector why;
    const auto start = std::chrono::steady_clock::now();
    StderrOf([&] {
        EXPECT_EQ(
            FirstBlockRows(*dataset->source->createColumnIterator(&dataset->dimensions, &settings)),
            0);
    });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_THAT(why.text(), HasSubstr("database is locked"));
    EXPECT_THAT(why.text(), HasSubstr(FileOf(connectionText_)));

    other.run("rollback");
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
