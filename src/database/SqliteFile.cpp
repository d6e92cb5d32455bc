/*
 * Opens and runs the program's own SQLite connections beside the database facade, and keeps a
 * per-run record of damaged files. OpenSqliteFile sets the library's busy timeout to one LockWait
 * slice. RunWaitingForLocks repeats a call that still answers SQLITE_BUSY under RetryWhileLocked.
 * ReportSqliteFailure records damage codes in a map guarded by one mutex, and DamagedSqliteFile
 * reads that map back by the facade's file name.
 */
#include "database/SqliteFile.h"

#include "basic/FailureReasons.h"
#include "database/DatabaseFacade.h"
#include "database/LockWait.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <mutex>

std::string SqliteFileOf(DatabaseFacade& db) {
    const std::string file = db.sqliteFile();
    std::error_code error;
    // The error_code overload makes a path that cannot be examined read as not a regular file,
    // instead of throwing.
    return !file.empty() && std::filesystem::is_regular_file(file, error) ? file : "";
}

sqlite3* OpenSqliteFile(const std::string& file, int flags) {
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
        // The library can hand back a handle even when opening fails, so its message is read first
        // and the handle is closed after.
        ReportSqliteFailure(connection, file);
        sqlite3_close(connection);
        return nullptr;
    }
    sqlite3_busy_timeout(connection, GetLockWaitLimits().sliceMilliseconds);
    return connection;
}

void ReportSqliteFailure(sqlite3* connection, const std::string& file) {
    ReportFailure("SQLite on " + file + ": " +
                  (connection ? sqlite3_errmsg(connection) : "out of memory"));
    if (connection && IsSqliteDamage(sqlite3_errcode(connection)))
        NoteSqliteDamage(file, sqlite3_errmsg(connection));
}

bool IsSqliteDamage(int code) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, which is SQLITE_CORRUPT.
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

namespace {

std::mutex damageMutex;
std::map<std::string, std::string> damaged; // by file, what the library said

} // namespace

void NoteSqliteDamage(const std::string& file, const std::string& words) {
    if (file.empty())
        return;
    std::lock_guard<std::mutex> lock(damageMutex);
    // emplace leaves an existing entry alone, so a file keeps the words of its first recorded
    // damage.
    damaged.emplace(file, words);
}

std::string DamagedSqliteFile(DatabaseFacade& db, std::string& words) {
    const std::string file = db.sqliteFile();
    std::lock_guard<std::mutex> lock(damageMutex);
    const auto found = damaged.find(file);
    if (file.empty() || found == damaged.end())
        return "";
    words = found->second;
    return file;
}

int RunWaitingForLocks(const std::string& file, const std::function<int()>& call) {
    // A scan calls this once a row: the wait's text is made only when the file is busy.
    int result = call();
    if ((result & 0xff) != SQLITE_BUSY) {
        LockWait::noteFree();
        return result;
    }
    RetryWhileLocked("the database " + file, [&] {
        result = call();
        return (result & 0xff) == SQLITE_BUSY;
    });
    return result;
}
