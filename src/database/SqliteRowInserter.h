#pragma once

#include "database/RowInserter.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// Writes an imported table into an SQLite database file through the SQLite library, on a
// connection of its own: one transaction, begun when the file is opened, and one insert
// statement, compiled once and run for every row with its values bound (numbers as
// doubles, so they keep all their digits; texts as UTF-8). Deleting the inserter rolls
// back what was not committed. A failure is reported with the library's own error text.
class SqliteRowInserter : public RowInserter {
public:
    // Opens the existing file and begins the transaction, waiting for another connection's
    // lock as a LockWait does (as do the inserts and the commit); null, with the reason
    // reported, when either fails.
    static std::unique_ptr<SqliteRowInserter> open(const std::string& file);
    ~SqliteRowInserter() override;

    bool execute(const std::string& sql) override;
    bool prepare(const std::string& table, const DimensionSet& dimensions, bool hasNames) override;
    void setNumber(int dimension, double value) override;
    void setText(int dimension, std::string_view text) override;
    // Stores the current row.
    bool endRow(int itemId, double random, std::string_view name) override;
    bool finish() override { return true; }
    bool commit() override;

private:
    SqliteRowInserter(sqlite3* connection, std::string file);
    void bound(int result);
    // Reports the library's text for the last failure; false.
    bool fail();

    sqlite3* connection_;
    std::string file_;
    sqlite3_stmt* insert_ = nullptr;
    int dimensionCount_ = 0;
    bool hasNames_ = false;
    int bindFailure_ = 0; // the first failed bind's result code since the last row
    bool committed_ = false;
};
