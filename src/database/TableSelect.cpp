/*
 * Joins a select's column names and its remaining text into one statement.
 */
#include "database/TableSelect.h"

std::string TableSelect::sql() const {
    std::string text = "select ";
    for (size_t i = 0; i < columns.size(); ++i)
        text += (i > 0 ? ", " : "") + columns[i].name;
    return text + rest;
}
