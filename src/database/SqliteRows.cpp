/*
 * Reads a select's rows through the SQLite library. select compiles the statement while waiting
 * out locks, and each next steps it once. The statement holds the read until the rows end, fail or
 * are deleted, and finish then finalizes it. The connection is a shared_ptr, so it stays open
 * while any rows read from it.
 */
#include "database/SqliteRows.h"

#include "database/SqliteFile.h"

#include <sqlite3.h>

std::unique_ptr<SqliteRows> SqliteRows::select(std::shared_ptr<sqlite3> connection,
                                               const std::string& file, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    // A connection that has not read the schema yet reads it here, and waits for a lock as a
    // step does.
    const int prepared = RunWaitingForLocks(file, [&] {
        // Each retry after SQLITE_BUSY first finalizes whatever the previous attempt left.
        sqlite3_finalize(statement);
        statement = nullptr;
        return sqlite3_prepare_v2(connection.get(), sql.c_str(), -1, &statement, nullptr);
    });
    if (prepared != SQLITE_OK) {
        ReportSqliteFailure(connection.get(), file);
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::unique_ptr<SqliteRows>(new SqliteRows(std::move(connection), file, statement));
}

SqliteRows::SqliteRows(std::shared_ptr<sqlite3> connection, const std::string& file,
                       sqlite3_stmt* statement)
    : connection_(std::move(connection)), file_(file), statement_(statement),
      columns_(sqlite3_column_count(statement)) {}

SqliteRows::~SqliteRows() {
    finish();
}

bool SqliteRows::next() {
    if (!statement_)
        return false;
    const int result = RunWaitingForLocks(file_, [this] { return sqlite3_step(statement_); });
    onRow_ = result == SQLITE_ROW;
    if (!onRow_) {
        if (result != SQLITE_DONE) {
            failed_ = true;
            ReportSqliteFailure(connection_.get(), file_);
        }
        // Finalizing here drops the read lock at once rather than when the rows are deleted; later
        // calls find statement_ null and return false.
        finish();
    }
    return onRow_;
}

void SqliteRows::finish() {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
}

double SqliteRows::number(int column) const {
    return readable(column) ? sqlite3_column_double(statement_, column) : 0.0;
}

int SqliteRows::integer(int column) const {
    if (!readable(column))
        return 0;
    // A value past the int range comes back clamped: 3000000000 reads as 2147483647.
    return ClampedToInt(sqlite3_column_int64(statement_, column));
}

std::string_view SqliteRows::text(int column) const {
    if (!readable(column))
        return {};
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (!text)
        return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<size_t>(sqlite3_column_bytes(statement_, column))};
}
