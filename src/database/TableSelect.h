#pragma once

#include <string>
#include <vector>

// A select on a dataset's table in pieces, so that a reader can fetch its columns as suits its
// database: the columns, each with whether it holds numbers, and the rest of the statement
// (" from " the table, and any window and order).
struct TableSelect {
    struct Column {
        std::string name;
        bool number;
    };
    std::vector<Column> columns;
    std::string rest;

    // "select ", the columns separated by ", ", then the rest.
    std::string sql() const;
};
