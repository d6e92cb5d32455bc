/*
 * Picks the writer for an import and builds its insert text. On PostgreSQL, open() first tries a
 * copying inserter. When that yields null, or on any database that is neither PostgreSQL nor
 * SQLite, it writes through the ODBC connection. On SQLite it writes the named file directly.
 * insertSql() repeats one group of markers per row.
 */
#include "database/RowInserter.h"

#include "database/DatabaseFacade.h"
#include "database/OdbcRowInserter.h"
#include "database/PostgresRowInserter.h"
#include "database/SqliteFile.h"
#include "database/SqliteRowInserter.h"

std::unique_ptr<RowInserter> RowInserter::open(DatabaseFacade& db) {
    const DatabaseProduct::Kind kind = db.product().kind;
    if (kind == DatabaseProduct::Postgres) {
        if (std::unique_ptr<RowInserter> copying = PostgresRowInserter::open(db))
            return copying;
    }
    const std::string file = kind == DatabaseProduct::Sqlite ? SqliteFileOf(db) : "";
    if (file.empty())
        return std::make_unique<OdbcRowInserter>(db);
    // The connection must hold no transaction, and with it no lock, while another
    // connection writes the file.
    db.rollback();
    return SqliteRowInserter::open(file);
}

std::string RowInserter::insertSql(const std::string& table, int dimensionCount, bool hasNames,
                                   int rows) {
    std::string columns, markers = "(";
    for (int i = 0; i < dimensionCount; ++i) {
        columns += "t" + std::to_string(i) + ",";
        markers += "?,";
    }
    columns += hasNames ? "randomColumn,itemID,description" : "randomColumn,itemID";
    markers += hasNames ? "?,?,?)" : "?,?)";
    std::string sql = "insert into " + table + " (" + columns + ") values " + markers;
    // For example, two dimensions without names and rows = 2 give the columns
    // t0,t1,randomColumn,itemID and the values (?,?,?,?),(?,?,?,?).
    for (int row = 1; row < rows; ++row)
        sql += "," + markers;
    return sql;
}
