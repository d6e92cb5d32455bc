#pragma once

#include "database/FieldHolder.h"
#include "database/OdbcCall.h"
#include "database/TableRows.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class OdbcStatement;

// The rows of a select on the ODBC connection, fetched a block of rows at a time into
// arrays bound per column: the driver hands numbers over as doubles and integers, one call
// per block instead of one text per value. A text longer than its bound width is read whole
// on its own. Failures while reading are written to the standard error stream in four
// lines and end the rows; the read ends, as with a ResultSet, after the last row, on a
// failure, or with the rows.
class OdbcBlockRows : public TableRows {
public:
    // Over a statement that has just run a select. Throws DatabaseError, and
    // DataTypeNotSupportedException for a column that no holder can carry.
    OdbcBlockRows(std::shared_ptr<OdbcStatement> statement, std::string sql);
    ~OdbcBlockRows() override;

    bool next() override;
    bool failed() const override { return failed_; }
    double number(int column) const override;
    int integer(int column) const override;
    std::string_view text(int column) const override;

    // Rows a block holds: as many as fit a fixed buffer, fewer for wide rows.
    SQLULEN blockRows() const { return blockRows_; }

private:
    struct Column {
        FieldType type;
        SQLLEN width = 0; // of a text value in the block, its terminating zero included
        std::vector<double> reals;
        std::vector<SQLBIGINT> integers;
        std::vector<char> texts;
        std::vector<SQLLEN> indicators;
        // Texts of the block too long for their width, by row.
        std::unordered_map<SQLULEN, std::string> longTexts;
    };

    void describeColumns();
    void bindColumns();
    void fetchBlock();
    void readLongTexts();
    void finish();
    const Column* readable(int column) const;

    std::shared_ptr<OdbcStatement> statement_;
    std::string sql_;
    std::vector<Column> columns_;
    SQLULEN blockRows_ = 1;
    SQLULEN fetched_ = 0;
    SQLULEN row_ = 0; // within the block
    std::vector<SQLUSMALLINT> rowStatus_;
    bool onRow_ = false;
    bool open_ = false;
    bool failed_ = false;
};
