#include "DatabaseSuite.h"
#include "DatasetSuite.h"
#include "TestDatabases.h"

#include <cstdlib>
#include <fstream>

namespace {

Backend Sqlite() {
    Backend backend;
    backend.name = "Sqlite";
    backend.connectionText = [](const std::string& folder) {
        return SqliteConnectionText(folder + "/test.db");
    };
    backend.unreachableText = [](const std::string& folder) {
        return "DRIVER=SQLite3;Database=" + folder + "/no/such/folder/test.db";
    };
    backend.binaryColumnType = "blob";
    return backend;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Sqlite, DatabaseTest, ::testing::Values(Sqlite()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Sqlite, DatasetTest, ::testing::Values(Sqlite()),
                         [](const auto& info) { return info.param.name; });

// The program's default settings name a data source, which is logged on to with
// SQLConnect; the name is defined in an odbc.ini that only this test reads.
TEST_P(DatabaseTest, NamedDataSourceIsLoggedOnWithUserAndPassword) {
    const std::string ini = folder_ + "/odbc.ini";
    std::ofstream(ini) << "[nurk_test_source]\nDriver=SQLite3\nDatabase=" << folder_
                       << "/named.db\n";
    setenv("ODBCINI", ini.c_str(), 1);
    DatabaseFacade named("nurk_test_source", "someone", "s3cret");
    EXPECT_TRUE(named.isConnected());
    EXPECT_TRUE(named.execute("create table t (v integer)"));
    EXPECT_TRUE(named.commit());
}
