#include "DatabaseRoadSuite.h"

#include "database/TestDatabases.h"

namespace {

ManagerBackend Postgres() {
    return {"Postgres", [](const std::string&) { return PostgresConnectionText(); },
            kNoPostgresReason};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Postgres, DatabaseRoadTest, ::testing::Values(Postgres()),
                         [](const auto& info) { return info.param.name; });
