/*
 * Runs the shared DatabaseRoadTest suite against one SQLite backend, whose name labels each test.
 */
#include "DatabaseRoadSuite.h"

#include "database/TestDatabases.h"

namespace {

ManagerBackend Sqlite() {
    return {"Sqlite", SqliteConnectionText, ""};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Sqlite, DatabaseRoadTest, ::testing::Values(Sqlite()),
                         [](const auto& info) { return info.param.name; });
