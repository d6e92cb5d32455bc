#pragma once

#include <memory>
#include <string>

class DatabaseFacade;
struct sqlite3;

// An SQLite database reached through the SQLite library itself, on a connection of its own
// beside the ODBC connection that names its file.

// The file of the main database of an SQLite connection, as SQLite itself resolved it;
// empty when there is none (a database in memory, say) or it cannot be told.
std::string SqliteFileOf(DatabaseFacade& db);

struct SqliteCloser {
    void operator()(sqlite3* connection) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;

// A connection on an existing file, read-only or read-write, used by one thread at a time;
// each statement waits at most `busyMilliseconds` for another connection's lock. Null, with
// the library's reason reported, when the file cannot be opened.
SqliteConnection OpenSqliteFile(const std::string& file, bool readOnly, int busyMilliseconds);

// Reports the library's words for the connection's last failure, naming the file.
void ReportSqliteFailure(sqlite3* connection, const std::string& file);
