/*
 * Maps a driver's product name to a known database kind and its limits, and builds catalogue
 * selects for each kind. named() picks the kind and merges the built-in column limit with the
 * driver's own. The three SQL builders switch on kind, with information_schema as the fallback for
 * Unknown.
 */
#include "database/DatabaseProduct.h"

#include "database/SqlIdentifier.h"

#include <algorithm>

namespace {

// The limits that the databases document, for drivers that report none.
const int kSqliteMaxColumns = 2000;
const int kPostgresMaxColumns = 1600;
// A row lives in one 8 kB page; texts may move out of it, numbers may not.
const int kPostgresMaxRowBytes = 8160;

} // namespace

// The kind comes from a case-insensitive substring, so "PostgreSQL" gives Postgres. The column
// limit is the smaller of the built-in and the driver's: SQLite with a driver limit of 1000 gives
// 1000, Unknown with 250 gives 250, and a driver limit of 0 keeps the built-in one.
DatabaseProduct DatabaseProduct::named(const std::string& name, int driverMaxColumns) {
    DatabaseProduct product;
    product.name = name;
    const std::string lowered = LowerCaseAscii(name);
    if (lowered.find("sqlite") != std::string::npos)
        product.kind = Sqlite;
    else if (lowered.find("postgres") != std::string::npos)
        product.kind = Postgres;
    int known = product.kind == Sqlite     ? kSqliteMaxColumns
                : product.kind == Postgres ? kPostgresMaxColumns
                                           : 0;
    if (driverMaxColumns > 0)
        known = known > 0 ? std::min(known, driverMaxColumns) : driverMaxColumns;
    product.maxColumns = known;
    // Only Postgres has a row byte limit; every other kind gets 0, meaning none.
    product.maxRowBytes = product.kind == Postgres ? kPostgresMaxRowBytes : 0;
    return product;
}

std::string DatabaseProduct::relationCountSql(const std::string& name) const {
    // Lowered on this side and lower() on the catalogue side, so names of any case match.
    const std::string literal = "'" + LowerCaseAscii(name) + "'";
    switch (kind) {
    case Sqlite:
        // Tables, views and indexes share one name space.
        return "select count(*) from sqlite_master where lower(name) = " + literal;
    case Postgres:
        return "select count(*) from pg_catalog.pg_class c join pg_catalog.pg_namespace n on "
               "n.oid = c.relnamespace where lower(c.relname) = " +
               literal + " and n.nspname = current_schema()";
    default:
        return "select count(*) from information_schema.tables where lower(table_name) = " +
               literal;
    }
}

std::string DatabaseProduct::tableNamesSql(const std::string& prefix) const {
    // The prefix becomes a LIKE pattern: "WXdata" gives 'wxdata%'.
    const std::string pattern = "'" + LowerCaseAscii(prefix) + "%'";
    switch (kind) {
    case Sqlite:
        // type = 'table' leaves out the views, indexes and triggers that share sqlite_master.
        return "select name from sqlite_master where type = 'table' and lower(name) like " +
               pattern;
    case Postgres:
        // relkind 'r' and 'p' keep ordinary and partitioned tables; current_schema() limits the
        // list to the first schema on the search path.
        return "select c.relname from pg_catalog.pg_class c join pg_catalog.pg_namespace n on "
               "n.oid = c.relnamespace where c.relkind in ('r', 'p') and lower(c.relname) like " +
               pattern + " and n.nspname = current_schema()";
    default:
        return "select table_name from information_schema.tables where table_type = 'BASE "
               "TABLE' and lower(table_name) like " +
               pattern;
    }
}

std::string DatabaseProduct::columnNamesSql(const std::string& name) const {
    const std::string literal = "'" + LowerCaseAscii(name) + "'";
    switch (kind) {
    case Sqlite:
        return "select name from pragma_table_info(" + literal + ")";
    case Postgres:
        // The catalogue, not information_schema, which leaves out the columns of a table that
        // the user may not read: such a table is there all the same.
        return "select a.attname from pg_catalog.pg_attribute a join pg_catalog.pg_class c on "
               "c.oid = a.attrelid join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
               "where lower(c.relname) = " +
               literal +
               " and n.nspname = current_schema() and c.relkind in ('r', 'p', 'v', 'm', 'f') "
               "and a.attnum > 0 and not a.attisdropped";
    default:
        return "select column_name from information_schema.columns where lower(table_name) = " +
               literal;
    }
}
