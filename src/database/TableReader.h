#pragma once

#include "database/TableRows.h"
#include "database/TableSelect.h"

#include <memory>
#include <string>

class DatabaseFacade;
class PostgresSession;
struct sqlite3;

// Runs the selects that read a dataset's table on the road that reads it fastest. On an
// SQLite database whose file the connection names, through the SQLite library on a read-only
// connection of its own, opened on the first select and kept while the reader lives (it
// holds no lock between selects, and waits for another program's lock as a LockWait does). On any
// other database, or while the connection holds writes of its own not committed yet, through the
// connection, a block of rows at a time; on PostgreSQL copied out in binary over a second
// session of the reader's own (PostgresCopyRows), opened on the first select, or where that
// session cannot be had or is still busy with another select's rows, each row packed into
// one text (PackedRows).
class TableReader {
public:
    // The facade is not owned and must outlive the reader.
    explicit TableReader(DatabaseFacade& db);
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    // The rows of the select; null when it failed, the failure reported.
    std::unique_ptr<TableRows> select(const TableSelect& select);
    // Whether selects read the SQLite file itself, where a scan costs less than any work the
    // database would do on the rows (a sort, a grouping).
    bool readsFile();

private:
    void findRoad();

    DatabaseFacade& db_;
    bool lookedForFile_ = false;
    bool packs_ = false;
    std::string file_; // empty: read through the connection
    std::shared_ptr<sqlite3> connection_;
    bool lookedForSession_ = false;
    std::shared_ptr<PostgresSession> session_;
};
