#include "database/SqliteFile.h"

#include "basic/FailureReasons.h"
#include "database/LockWait.h"

#include <sqlite3.h>

sqlite3* OpenSqliteFile(const std::string& file, int flags) {
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
        ReportFailure("SQLite on " + file + ": " +
                      (connection ? sqlite3_errmsg(connection) : "out of memory"));
        sqlite3_close(connection);
        return nullptr;
    }
    sqlite3_busy_timeout(connection, GetLockWaitLimits().sliceMilliseconds);
    return connection;
}

int RunWaitingForLocks(const std::string& file, const std::function<int()>& call) {
    int result = SQLITE_OK;
    RetryWhileLocked("the database " + file, [&] {
        result = call();
        return (result & 0xff) == SQLITE_BUSY;
    });
    return result;
}
