#pragma once

#include "basic/PackedTexts.h"
#include "database/ColumnsInHand.h"

#include <map>
#include <string>
#include <unordered_map>

// What an import held of the rows it wrote, for the open that follows it, so that the open
// reads none of it back (DatabaseDataSource::takeImported): every row's name as the table
// holds it (empty without names), in item id order; each nominal dimension's values as the
// table holds them, with their counts; and the columns the import normalized, as the column
// iterator normalizes the table's values, with every row's item id.
struct ImportedRows {
    PackedTexts names;
    std::map<int, std::unordered_map<std::string, int>> valueCounts; // by dimension id
    ColumnsInHand columns;
};
