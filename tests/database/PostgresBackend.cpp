#include "DatabaseSuite.h"
#include "DatasetSuite.h"
#include "TestDatabases.h"

#include "basic/QuerySettings.h"
#include "database/DatasetImporter.h"

namespace {

Backend Postgres() {
    Backend backend;
    backend.name = "Postgres";
    backend.connectionText = [](const std::string&) { return PostgresConnectionText(); };
    backend.skipReason = kNoPostgresReason;
    backend.unreachableText = [](const std::string&) {
        return std::string("DRIVER=PostgreSQL Unicode;Server=127.0.0.1;Port=1;Database=postgres");
    };
    backend.binaryColumnType = "bytea";
    return backend;
}

std::string SessionState(DatabaseFacade& observer, int pid) {
    std::unique_ptr<PreparedStatement> statement(
        observer.prepare("select state from pg_stat_activity where pid = ?"));
    statement->setInt(pid, 0);
    std::unique_ptr<ResultSet> rows(statement->executeQuery());
    if (!rows || rows->eof())
        return "(no session)";
    rows->next();
    return rows->getString(0);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Postgres, DatabaseTest, ::testing::Values(Postgres()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Postgres, DatasetTest, ::testing::Values(Postgres()),
                         [](const auto& info) { return info.param.name; });

// A server session must not stay in a transaction between reads: that would hold locks
// and old row versions for the whole run.
TEST_P(DatabaseTest, ReadsDoNotLeaveTheSessionIdleInTransaction) {
    std::string table = createTable("v integer");
    ASSERT_TRUE(db_->execute("insert into " + table + " values (1)"));
    ASSERT_TRUE(db_->execute("insert into " + table + " values (2)"));
    ASSERT_TRUE(db_->commit());
    std::unique_ptr<ResultSet> pidRows(db_->query("select pg_backend_pid()"));
    ASSERT_TRUE(pidRows);
    pidRows->next();
    int pid = pidRows->getInt(0);
    pidRows.reset();
    std::unique_ptr<DatabaseFacade> observer = connectAgain();
    EXPECT_EQ(SessionState(*observer, pid), "idle");

    std::unique_ptr<ResultSet> rows(db_->query("select v from " + table + " order by v"));
    ASSERT_TRUE(rows);
    rows->next();
    EXPECT_EQ(SessionState(*observer, pid), "idle in transaction") << "a read still going on";
    rows.reset();
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after deleting the result set";

    rows.reset(db_->query("select v from " + table));
    while (!rows->eof())
        rows->next();
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after reading every row";
    rows.reset();

    StderrOf([&] {
        EXPECT_FALSE(db_->query("select v from " + unusedName()));
        EXPECT_FALSE(db_->execute("drop table " + unusedName()));
    });
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after failed statements";

    ASSERT_TRUE(db_->execute("insert into " + table + " values (3)"));
    rows.reset(db_->query("select v from " + table));
    rows.reset();
    EXPECT_EQ(SessionState(*observer, pid), "idle in transaction") << "a write waits for commit";
    ASSERT_TRUE(db_->commit());
    EXPECT_EQ(SessionState(*observer, pid), "idle");
}

// The data source's reads end with their rows: a session that shows a dataset stays idle
// between two drawings.
TEST_P(DatasetTest, IteratorsDoNotLeaveTheSessionIdleInTransaction) {
    const std::string path = copySample("cars.okc");
    ASSERT_TRUE(import(path)) << lastReport_;
    std::unique_ptr<OpenedDataset> dataset = openDescription(path);
    ASSERT_TRUE(dataset->loaded);
    std::unique_ptr<ResultSet> pidRows(db_->query("select pg_backend_pid()"));
    ASSERT_TRUE(pidRows);
    pidRows->next();
    const int pid = pidRows->getInt(0);
    pidRows.reset();
    std::unique_ptr<DatabaseFacade> observer = connectAgain();
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after the import";

    QuerySettings settings;
    DimensionSet* all = &dataset->dimensions;
    std::unique_ptr<ItemIterator> columns = dataset->source->createColumnIterator(all, &settings);
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "the column iterator has read its rows";

    std::unique_ptr<ItemIterator> items =
        dataset->source->createItemIterator(all, &settings, false, false, 0, false, false);
    items->next();
    EXPECT_EQ(SessionState(*observer, pid), "idle in transaction") << "rows still to read";
    while (items->next()) {
    }
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after the last row";

    items = dataset->source->createItemIterator(all, &settings, false, false, 0, false, false);
    items->next();
    items.reset();
    EXPECT_EQ(SessionState(*observer, pid), "idle") << "after deleting a part-read iterator";
}
