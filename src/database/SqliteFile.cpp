#include "database/SqliteFile.h"

#include "basic/FailureReasons.h"
#include "database/DatabaseFacade.h"
#include "database/LockWait.h"

#include <sqlite3.h>

#include <filesystem>

std::string SqliteFileOf(DatabaseFacade& db) {
    const std::string file = db.sqliteFile();
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error) ? file : "";
}

sqlite3* OpenSqliteFile(const std::string& file, int flags) {
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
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
}

int RunWaitingForLocks(const std::string& file, const std::function<int()>& call) {
    int result = SQLITE_OK;
    RetryWhileLocked("the database " + file, [&] {
        result = call();
        return (result & 0xff) == SQLITE_BUSY;
    });
    return result;
}
