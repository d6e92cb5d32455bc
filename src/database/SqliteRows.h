#pragma once

#include "database/TableRows.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// The rows of a select run through the SQLite library, numbers read as the doubles and
// integers the file holds. The read ends, and with it the connection's lock on the file,
// after the last row, on a failure, or with the rows.
class SqliteRows : public TableRows {
public:
    // The connection is shared with the reader that made it. Null, with the library's
    // reason reported, when the select cannot be compiled.
    static std::unique_ptr<SqliteRows> select(std::shared_ptr<sqlite3> connection,
                                              const std::string& file, const std::string& sql);
    ~SqliteRows() override;

    bool next() override;
    bool failed() const override { return failed_; }
    double number(int column) const override;
    int integer(int column) const override;
    std::string_view text(int column) const override;

private:
    SqliteRows(std::shared_ptr<sqlite3> connection, const std::string& file,
               sqlite3_stmt* statement);
    bool readable(int column) const { return onRow_ && column >= 0 && column < columns_; }
    void finish();

    std::shared_ptr<sqlite3> connection_;
    std::string file_;
    sqlite3_stmt* statement_;
    int columns_;
    bool onRow_ = false;
    bool failed_ = false;
};
