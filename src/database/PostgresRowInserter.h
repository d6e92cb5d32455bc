#pragma once

#include "database/RowInserter.h"

#include <memory>
#include <string>
#include <vector>

class DatabaseFacade;
class PostgresSession;
struct pg_result;

// Writes an imported table into PostgreSQL over a second session of its own (PostgresSession),
// in one transaction begun when it opens: the statements as they come, the rows through one
// copy in the server's binary form (copy ... from stdin with format binary), each number as
// its eight bytes and each text as its UTF-8 bytes, which the server stores without parsing a
// text of them. Values go only as copy data; the table's name is checked before it is written
// into the copy statement. A NaN goes as the server's own NaN of its sign, as it does when the
// server reads one from a text. Deleting the inserter before commit() rolls back everything it
// wrote. A failure is written to the standard error stream in the five lines of a failed
// statement and handed to the command as its reason; one that lost the server has the
// connection find that it lost it too.
class PostgresRowInserter : public RowInserter {
public:
    // The connection's transaction is rolled back first, so that it holds no lock that the
    // session's statements would wait for. Null, with one line on the standard error stream
    // saying why, when the session cannot be had or its transaction not begun.
    static std::unique_ptr<PostgresRowInserter> open(DatabaseFacade& db);
    ~PostgresRowInserter() override;

    bool execute(const std::string& sql) override;
    // Starts the copy, which runs until finish(); execute() waits for it.
    bool prepare(const std::string& table, const DimensionSet& dimensions, bool hasNames) override;
    void setNumber(int dimension, double value) override;
    void setText(int dimension, std::string_view text) override;
    // Adds the current row to the copy's data, sent a block at a time; false when a block
    // could not be sent.
    bool endRow(int itemId, double random, std::string_view name) override;
    // Ends the copy; false when the server did not store every row.
    bool finish() override;
    bool commit() override;

    // The copy statement of the table's columns.
    static std::string copySql(const std::string& table, int dimensionCount, bool hasNames);

private:
    PostgresRowInserter(DatabaseFacade& db, std::unique_ptr<PostgresSession> session);

    bool sendBlock();
    // Ends a copy still under way with a failure, so that the server drops its rows.
    void abortCopy();
    // Writes the server's reason (of `result`, or else of the session) in five lines; false.
    bool fail(const std::string& sql, const pg_result* result);

    DatabaseFacade& db_;
    std::unique_ptr<PostgresSession> session_;
    std::string copySql_;
    std::vector<bool> numbers_; // per dimension
    std::vector<double> values_;
    std::vector<std::string> texts_;
    bool hasNames_ = false;
    std::string block_; // copy data not sent yet
    long rows_ = 0;     // sent into the copy
    bool copying_ = false;
    bool committed_ = false;
};
