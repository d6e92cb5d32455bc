#include "database/SqliteFile.h"

#include "basic/FailureReasons.h"
#include "database/DatabaseFacade.h"
#include "database/ResultSet.h"

#include <sqlite3.h>

#include <filesystem>

std::string SqliteFileOf(DatabaseFacade& db) {
    std::unique_ptr<ResultSet> databases(db.query("pragma database_list"));
    if (!databases)
        return "";
    std::string file;
    while (!databases->eof()) {
        databases->next();
        if (databases->getString(1) == "main")
            file = databases->getString(2);
    }
    databases.reset();
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error) ? file : "";
}

void SqliteCloser::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

SqliteConnection OpenSqliteFile(const std::string& file, bool readOnly, int busyMilliseconds) {
    sqlite3* opened = nullptr;
    // One thread uses the connection: no locking of it on every call.
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(file.c_str(), &opened, flags, nullptr);
    SqliteConnection connection(opened); // a failed open leaves a handle to close as well
    if (result != SQLITE_OK) {
        ReportSqliteFailure(opened, file);
        return nullptr;
    }
    sqlite3_busy_timeout(opened, busyMilliseconds);
    return connection;
}

void ReportSqliteFailure(sqlite3* connection, const std::string& file) {
    ReportFailure("SQLite on " + file + ": " +
                  (connection ? sqlite3_errmsg(connection) : "out of memory"));
}
