#pragma once

#include "database/TableRows.h"
#include "database/TableSelect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The rows of a select asked for as one text a row, which holds all the row's values, and
// taken apart here: for a driver whose cost is per value handed over rather than per byte
// (PostgreSQL's spends some microseconds on each), a row of twenty values is twenty times
// cheaper so. In the text each value is followed by a blank: a number as its text, a text as
// its length in bytes, a colon and the text itself; a null as nothing.
class PackedRows : public TableRows {
public:
    // The select of the packed texts, in PostgreSQL's words.
    static std::string sql(const TableSelect& select);

    // Over the rows of sql(select).
    PackedRows(std::unique_ptr<TableRows> packed, const TableSelect& select);

    bool next() override;
    bool failed() const override { return failed_; }
    double number(int column) const override;
    int integer(int column) const override;
    std::string_view text(int column) const override;

private:
    bool unpack(std::string_view row);
    const std::string_view* field(int column) const;

    std::unique_ptr<TableRows> packed_;
    std::vector<bool> numbers_; // per column
    std::vector<std::string_view> fields_;
    bool onRow_ = false;
    bool failed_ = false;
};
