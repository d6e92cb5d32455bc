#pragma once

#include <functional>
#include <string>

class DatabaseFacade;
struct sqlite3;

// A connection of the program's own to an SQLite database file through the SQLite library,
// beside the ODBC one, which waits for another program's lock the way the ODBC layer does:
// the library's busy timeout is one LockWait slice, and a call that still meets the lock is
// made again under a LockWait that shows the wait and lets the user cancel it.

// The file of the connection's SQLite database, when it is a file on disk; empty otherwise
// (another database, a database in memory, a file that cannot be told).
std::string SqliteFileOf(DatabaseFacade& db);

// Opens the file with sqlite3_open_v2's flags; null, with the library's reason reported,
// when it cannot be opened.
sqlite3* OpenSqliteFile(const std::string& file, int flags);

// Reports the library's words for the connection's last failure, naming the file.
void ReportSqliteFailure(sqlite3* connection, const std::string& file);

// A result code of the library that says the file is damaged ("database disk image is
// malformed", "file is not a database"); the extended codes count by their primary one.
bool IsSqliteDamage(int code);
// Keeps for the run that the file was found damaged, with the library's words.
void NoteSqliteDamage(const std::string& file, const std::string& words);
// The connection's SQLite database file when a call found it damaged in this run, with what
// the library said in `words`; empty otherwise.
std::string DamagedSqliteFile(DatabaseFacade& db, std::string& words);

// Makes a call of the library on a connection to `file` (sqlite3_exec, sqlite3_step) until
// it no longer answers SQLITE_BUSY or the wait gives up; its last result.
int RunWaitingForLocks(const std::string& file, const std::function<int()>& call);
