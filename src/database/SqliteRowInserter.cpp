/*
 * Feeds imported rows into an SQLite file on a read-write connection of its own. open begins an
 * immediate transaction, and prepare compiles the single insert. setNumber and setText bind each
 * row's values, and endRow binds the trailing values, then steps and resets the statement. Each
 * library call that can meet another program's lock goes through RunWaitingForLocks. The
 * destructor rolls back unless commit succeeded.
 */
#include "database/SqliteRowInserter.h"

#include "basic/DimensionSet.h"
#include "basic/FailureReasons.h"
#include "database/SqliteFile.h"

#include <sqlite3.h>

std::unique_ptr<SqliteRowInserter> SqliteRowInserter::open(const std::string& file) {
    // One thread uses the connection: no locking of it on every call.
    sqlite3* connection = OpenSqliteFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (!connection)
        return nullptr;
    // On the early return below, the unique_ptr deletes the inserter, and its destructor closes
    // the connection.
    std::unique_ptr<SqliteRowInserter> inserter(new SqliteRowInserter(connection, file));
    // Taking the write lock now makes a busy database wait or fail here, before any row is
    // read.
    if (!inserter->execute("begin immediate"))
        return nullptr;
    return inserter;
}

SqliteRowInserter::SqliteRowInserter(sqlite3* connection, std::string file)
    : connection_(connection), file_(std::move(file)) {}

SqliteRowInserter::~SqliteRowInserter() {
    sqlite3_finalize(insert_);
    // sqlite3_get_autocommit is zero only while a transaction is open, so rollback is sent only
    // when begin succeeded and no commit did.
    if (connection_ && !committed_ && !sqlite3_get_autocommit(connection_))
        sqlite3_exec(connection_, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(connection_);
}

bool SqliteRowInserter::execute(const std::string& sql) {
    return RunWaitingForLocks(
               file_,
               [&] { return sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, nullptr); }) ==
               SQLITE_OK ||
           fail();
}

bool SqliteRowInserter::prepare(const std::string& table, const DimensionSet& dimensions,
                                bool hasNames) {
    dimensionCount_ = dimensions.count();
    hasNames_ = hasNames;
    // A second prepare replaces the earlier statement; finalizing a null statement does nothing in
    // the library.
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    const std::string sql = insertSql(table, dimensionCount_, hasNames_, 1);
    return sqlite3_prepare_v2(connection_, sql.c_str(), -1, &insert_, nullptr) == SQLITE_OK ||
           fail();
}

void SqliteRowInserter::bound(int result) {
    // Keeps the first failing bind's code; later failures do not overwrite it.
    if (result != SQLITE_OK && bindFailure_ == SQLITE_OK)
        bindFailure_ = result;
}

void SqliteRowInserter::setNumber(int dimension, double value) {
    bound(sqlite3_bind_double(insert_, dimension + 1, value));
}

void SqliteRowInserter::setText(int dimension, std::string_view text) {
    // A null pointer would bind NULL; an empty text stays an empty text.
    bound(sqlite3_bind_text(insert_, dimension + 1, text.empty() ? "" : text.data(),
                            static_cast<int>(text.size()), SQLITE_TRANSIENT));
}

bool SqliteRowInserter::endRow(int itemId, double random, std::string_view name) {
    // Parameters are numbered from 1, and setNumber and setText add 1 to their index. With 3
    // dimensions, the dimensions take 1 to 3, random takes 4, itemId takes 5 and, when names are
    // kept, the name takes 6.
    setNumber(dimensionCount_, random);
    bound(sqlite3_bind_int(insert_, dimensionCount_ + 2, itemId));
    if (hasNames_)
        setText(dimensionCount_ + 2, name);
    if (bindFailure_ != SQLITE_OK) {
        ReportFailure("SQLite on " + file_ + ": " + sqlite3_errstr(bindFailure_));
        return false;
    }
    const bool stored =
        RunWaitingForLocks(file_, [&] { return sqlite3_step(insert_); }) == SQLITE_DONE || fail();
    // Reset lets the statement run again for the next row, whether this step succeeded or failed;
    // the bound values stay until they are bound again.
    sqlite3_reset(insert_);
    return stored;
}

bool SqliteRowInserter::commit() {
    committed_ = execute("commit");
    return committed_;
}

bool SqliteRowInserter::fail() {
    ReportSqliteFailure(connection_, file_);
    return false;
}
