#include "DatabaseRoadSuite.h"

#include "basic/FailureReasons.h"
#include "database/DatabaseSettings.h"
#include "database/DatasetImporter.h"
#include "database/ResultSet.h"
#include "database/TestDatabases.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

ManagerBackend Postgres() {
    return {"Postgres", [](const std::string&) { return PostgresConnectionText(); },
            kNoPostgresReason};
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The road on a server that several users share.
class PostgresRoadTest : public DatabaseRoadTest {
protected:
    // The tables whose names begin with the dataset's own table name.
    long countTablesOf(const std::string& path) {
        const std::string table = DatasetImporter::tableNameFor(path);
        std::unique_ptr<ResultSet> rows(
            db_->query("select count(*) from pg_catalog.pg_tables where left(tablename, " +
                       std::to_string(table.size()) + ") = '" + table + "'"));
        if (!rows || rows->eof())
            return -1;
        rows->next();
        return rows->getLong(0);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Postgres, DatabaseRoadTest, ::testing::Values(Postgres()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Postgres, PostgresRoadTest, ::testing::Values(Postgres()),
                         [](const auto& info) { return info.param.name; });

// Another user's table, which this user may not read, says nothing of whether it is there as
// described: the open fails with the server's reason, and no table or description is made.
TEST_P(PostgresRoadTest, ATableTheUserMayNotReadFailsTheOpenAndImportsNothing) {
    ASSERT_TRUE(manager.setUseDatabase(true));
    const std::string path = copySample("cars.okc");
    const std::string description = path.substr(0, path.size() - 3) + "db";
    ASSERT_TRUE(manager.openDataset(path));
    manager.setUseDatabase(false);
    const std::string before = ReadFile(description);
    const long tables = countTablesOf(path);

    // A user who may make tables but not read the one the description names.
    const std::string reader = "nurk_reader_" + std::to_string(getpid());
    ASSERT_TRUE(execute("create role " + reader + " login"));
    const std::shared_ptr<void> dropReader(nullptr, [&](void*) {
        StderrOf([&] {
            execute("drop owned by " + reader);
            execute("drop role " + reader);
        });
    });
    ASSERT_TRUE(execute("grant create on schema public to " + reader));
    SetDatabaseSettingsLoader([&] { return DatabaseSettings{connectionText_, reader, ""}; });
    ASSERT_TRUE(manager.setUseDatabase(true));
    {
        FailureCollector why;
        StderrOf([&] { EXPECT_FALSE(manager.openDataset(path)); });
        EXPECT_THAT(why.text(), HasSubstr("permission denied"));
        EXPECT_THAT(why.text(), HasSubstr("nothing is imported again"));
    }
    manager.setUseDatabase(false);
    EXPECT_EQ(ReadFile(description), before);
    EXPECT_EQ(countTablesOf(path), tables);
}
