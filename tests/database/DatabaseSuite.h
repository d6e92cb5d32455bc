#pragma once

// One suite of checks of the database layer, run against every database it is built
// and tested with: each test binary instantiates it with its backend.

#include "database/DatabaseFacade.h"
#include "database/PreparedStatement.h"
#include "database/ResultSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Backend {
    std::string name;
    // The connection text for a test, given a fresh temporary folder; empty when the
    // database is not available, and skipReason says why.
    std::function<std::string(const std::string& folder)> connectionText;
    std::string skipReason;
    // A connection text naming a database that cannot be reached.
    std::function<std::string(const std::string& folder)> unreachableText;
    // A column type that no result holder carries.
    std::string binaryColumnType;
};

// Prints the backend's name in test names and failure messages.
void PrintTo(const Backend& backend, std::ostream* out);

class DatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // A facade on the test's database, connected (or the test fails).
    std::unique_ptr<DatabaseFacade> connectAgain() const;
    // Creates a table with a name unique to the run, committed; dropped after the test.
    std::string createTable(const std::string& columns);
    // A name unique to the run that names no table.
    std::string unusedName();
    long countRows(DatabaseFacade& facade, const std::string& table);
    // Drops the table after the test.
    void dropAfterTest(const std::string& table) { tables_.push_back(table); }

    std::string folder_;
    std::string connectionText_;
    std::unique_ptr<DatabaseFacade> db_;

private:
    std::vector<std::string> tables_;
};

// What an action writes to the standard error stream.
std::string StderrOf(const std::function<void()>& action);
std::vector<std::string> LinesOf(const std::string& text);
