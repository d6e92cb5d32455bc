#include "database/DatabaseProduct.h"

#include <algorithm>

namespace {

// The limits that the databases document, for drivers that report none.
const int kSqliteMaxColumns = 2000;
const int kPostgresMaxColumns = 1600;
// A row lives in one 8 kB page; texts may move out of it, numbers may not.
const int kPostgresMaxRowBytes = 8160;

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

} // namespace

DatabaseProduct DatabaseProduct::named(const std::string& name, int driverMaxColumns) {
    DatabaseProduct product;
    product.name = name;
    const std::string lowered = Lowered(name);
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
    product.maxRowBytes = product.kind == Postgres ? kPostgresMaxRowBytes : 0;
    return product;
}

std::string DatabaseProduct::relationCountSql(const std::string& name) const {
    const std::string literal = "'" + Lowered(name) + "'";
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
