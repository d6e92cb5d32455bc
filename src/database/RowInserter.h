#pragma once

#include <memory>
#include <string>
#include <string_view>

class DatabaseFacade;
class DimensionSet;

// Writes the table of an import in one transaction: the table itself, its rows, its index.
// The rows have columns t0, t1, ... (one per dimension), randomColumn, itemID and, with
// names, description. Until commit() nothing is kept: a failed import rolls back the
// connection, and deleting the inserter takes back what it wrote on a connection of its own.
class RowInserter {
public:
    // On an SQLite database whose file the connection names, an inserter that writes that
    // file through the SQLite library itself, which compiles the insert once where the
    // driver compiles it again on every execution; on PostgreSQL, one that copies the rows in
    // over a second session (PostgresRowInserter); on any other database, when the file is not
    // certain or the second session cannot be had, one that writes through the connection. Null,
    // with the reason reported, when the file cannot be written.
    static std::unique_ptr<RowInserter> open(DatabaseFacade& db);
    virtual ~RowInserter() = default;

    // A statement of the transaction (making the table, its index); false after a failure.
    virtual bool execute(const std::string& sql) = 0;
    // Prepares the insert of the rows; false when it could not be prepared.
    virtual bool prepare(const std::string& table, const DimensionSet& dimensions,
                         bool hasNames) = 0;
    // The value of a dimension's column in the current row: a number for numeric and binary
    // dimensions, a text for the others.
    virtual void setNumber(int dimension, double value) = 0;
    virtual void setText(int dimension, std::string_view text) = 0;
    // Ends the current row; false when rows sent on the way were not all stored.
    virtual bool endRow(int itemId, double random, std::string_view name) = 0;
    // Sends the rows not sent yet; false when not all of them were stored.
    virtual bool finish() = 0;
    // Makes the table, its rows and its index permanent; false after a failure.
    virtual bool commit() = 0;

    // The insert of `rows` rows with a parameter marker per value.
    static std::string insertSql(const std::string& table, int dimensionCount, bool hasNames,
                                 int rows);
};
