#include "DatabaseSuite.h"

#include <cstdlib>

namespace {

Backend Postgres() {
    Backend backend;
    backend.name = "Postgres";
    backend.connectionText = [](const std::string&) {
        const char* text = std::getenv("NURK_PG_CONNECT");
        return std::string(text ? text : "");
    };
    backend.skipReason = "NURK_PG_CONNECT is not set: no PostgreSQL test server "
                         "(./test.sh starts one; by hand: source scripts/pg-cluster.sh && "
                         "nurk_pg_start)";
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
