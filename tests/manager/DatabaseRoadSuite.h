#pragma once

// The data manager's database road, checked against every database that the database layer
// is tested with: each backend file instantiates DatabaseRoadTest.

#include "ManagerFixtures.h"

#include "database/DatabaseFacade.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ManagerBackend {
    std::string name;
    // The connection text for a test, given a database file in the test's own folder (for a
    // database that keeps one); empty when the database is not available, and skipReason
    // says why.
    std::function<std::string(const std::string& file)> connectionText;
    std::string skipReason;
};

void PrintTo(const ManagerBackend& backend, std::ostream* out);

// A data manager whose connection settings name the test's database; tables of the test's
// datasets are dropped after it.
class DatabaseRoadTest : public ::testing::TestWithParam<ManagerBackend>, protected ManagerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A copy of data/<sample> in the scratch folder, under a base name unique to the run so
    // that tests on one server never share a table.
    std::string copySample(const std::string& sample);
    // A data file of that content, named likewise.
    std::string dataFile(const std::string& content);
    // The data file moved into a subfolder of the scratch folder, its table dropped after the
    // test too.
    std::string moveInto(const std::string& subfolder, const std::string& path);

    bool tableExists(const std::string& table);
    long countRows(const std::string& table);
    bool execute(const std::string& sql);

    std::string connectionText_;
    std::unique_ptr<DatabaseFacade> db_; // the test's own connection, beside the manager's
    std::vector<std::string> tables_;    // dropped after the test

private:
    std::string newDataPath(const std::string& suffix);
};

// What an action writes to the standard error stream.
std::string StderrOf(const std::function<void()>& action);
