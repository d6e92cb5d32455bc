/*
 * Decides once per reader how selects reach the data. findRoad notes whether the database is
 * SQLite with a file on disk, or PostgreSQL. select then uses a binary copy over a second
 * PostgreSQL session, packed rows through the facade, a direct read-only SQLite connection, or
 * plain facade selects.
 */
#include "database/TableReader.h"

#include "database/DatabaseFacade.h"
#include "database/PackedRows.h"
#include "database/PostgresCopyRows.h"
#include "database/PostgresSession.h"
#include "database/SqliteFile.h"
#include "database/SqliteRows.h"

#include <sqlite3.h>

TableReader::TableReader(DatabaseFacade& db) : db_(db) {}

TableReader::~TableReader() = default;

void TableReader::findRoad() {
    if (lookedForFile_)
        return;
    lookedForFile_ = true;
    const DatabaseProduct::Kind kind = db_.product().kind;
    if (kind == DatabaseProduct::Sqlite)
        file_ = SqliteFileOf(db_);
    packs_ = kind == DatabaseProduct::Postgres;
}

bool TableReader::readsFile() {
    findRoad();
    // A separate connection cannot see writes the facade has not committed, so the file is read
    // directly only while none are pending.
    return !file_.empty() && !db_.writesPending();
}

std::unique_ptr<TableRows> TableReader::select(const TableSelect& select) {
    findRoad();
    if (packs_ && !db_.writesPending()) {
        // A session that lost the server is opened again, as the connection is.
        if (!lookedForSession_ || (session_ && session_->lost()))
            session_ = PostgresSession::open(db_);
        lookedForSession_ = true;
        // A session still busy with earlier rows falls through to packed rows rather than waiting.
        if (session_ && session_->idle())
            return PostgresCopyRows::start(session_, select);
    }
    if (packs_) {
        std::unique_ptr<TableRows> packed = db_.selectRows(PackedRows::sql(select));
        return packed ? std::make_unique<PackedRows>(std::move(packed), select) : nullptr;
    }
    const std::string sql = select.sql();
    if (!readsFile())
        return db_.selectRows(sql);
    if (!connection_) {
        // One thread uses the connection: no locking of it on every call.
        sqlite3* opened = OpenSqliteFile(file_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        if (!opened)
            return nullptr;
        // With sqlite3_close as the deleter, the last owner closes the connection, whether that is
        // this reader or rows still reading.
        connection_ = std::shared_ptr<sqlite3>(opened, sqlite3_close);
    }
    return SqliteRows::select(connection_, file_, sql);
}
