#include "database/TableReader.h"

#include "database/DatabaseFacade.h"
#include "database/PackedRows.h"
#include "database/SqliteFile.h"
#include "database/SqliteRows.h"

namespace {

// How long a read waits for another connection's lock on the file before it fails.
const int kBusyMilliseconds = 2000;

} // namespace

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
    return !file_.empty() && !db_.writesPending();
}

std::unique_ptr<TableRows> TableReader::select(const TableSelect& select) {
    findRoad();
    if (packs_) {
        std::unique_ptr<TableRows> packed = db_.selectRows(PackedRows::sql(select));
        return packed ? std::make_unique<PackedRows>(std::move(packed), select) : nullptr;
    }
    const std::string sql = select.sql();
    if (!readsFile())
        return db_.selectRows(sql);
    if (!connection_) {
        SqliteConnection opened = OpenSqliteFile(file_, true, kBusyMilliseconds);
        if (!opened)
            return nullptr;
        connection_ = std::shared_ptr<sqlite3>(opened.release(), SqliteCloser());
    }
    return SqliteRows::select(connection_, file_, sql);
}
