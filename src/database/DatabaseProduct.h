#pragma once

#include <string>

// What the program needs to know of the database it is connected to, which SQL alone
// cannot tell in a way that works on every database: its catalogue and its limits.
struct DatabaseProduct {
    enum Kind { Unknown, Sqlite, Postgres };

    Kind kind = Unknown;
    std::string name; // as the driver gives it ("SQLite", "PostgreSQL")
    // The most columns a table may have; 0 when neither the driver nor the kind tells.
    int maxColumns = 0;
    // The most bytes a row may take in its table page; 0 when there is no such limit.
    int maxRowBytes = 0;

    // The product of a driver's name and its own column limit (0 when it gives none).
    static DatabaseProduct named(const std::string& name, int driverMaxColumns);

    // A select of one count: the tables, views and other relations whose name equals `name`
    // compared case-insensitively (both databases fold unquoted names to one case). `name`
    // must be a plain SQL name.
    std::string relationCountSql(const std::string& name) const;
    // A select of the names of the tables whose name begins with `prefix` (a plain SQL name;
    // its "_" matches any character), compared as above, one a row.
    std::string tableNamesSql(const std::string& prefix) const;
    // A select of the names of the columns of the table `name` (a plain SQL name, compared
    // as above), one a row.
    std::string columnNamesSql(const std::string& name) const;
};
