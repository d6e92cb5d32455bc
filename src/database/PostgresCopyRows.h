#pragma once

#include "database/TableRows.h"
#include "database/TableSelect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PostgresSession;

// The rows of a select on a PostgreSQL server copied out in the server's binary form
// (copy ... to stdout with format binary) over a libpq session: each number comes as its
// eight bytes, which the server sends without printing it and we take without parsing it,
// and the rows stream in as the server produces them, one at a time, so that nothing holds
// them all. Numbers are asked for as double precision, texts as text. A failure (the
// server's, or a row not as asked for) is written to the standard error stream in the four
// lines of a failed select, reported as the reason of the command under way, and ends the
// rows.
class PostgresCopyRows : public TableRows {
public:
    // The copy statement of the select.
    static std::string sql(const TableSelect& select);

    // Starts the copy on an idle session, which the rows keep and which runs nothing else
    // while they are read; null after a failure, which has been reported.
    static std::unique_ptr<PostgresCopyRows> start(std::shared_ptr<PostgresSession> session,
                                                   const TableSelect& select);
    ~PostgresCopyRows() override;

    bool next() override;
    bool failed() const override { return failed_; }
    double number(int column) const override;
    int integer(int column) const override;
    std::string_view text(int column) const override;

private:
    PostgresCopyRows(std::shared_ptr<PostgresSession> session, const TableSelect& select);

    bool readRow(std::string_view message);
    void fail(std::string message, const std::string& sqlState);
    void finish();
    void freeRow();

    std::shared_ptr<PostgresSession> session_;
    std::string sql_;
    std::vector<bool> numbers_; // per column
    std::vector<double> values_;
    std::vector<std::string_view> texts_;
    std::vector<bool> nulls_;
    char* row_ = nullptr; // the copy's current message, which texts_ point into
    bool headerRead_ = false;
    bool onRow_ = false;
    bool open_ = true;
    bool failed_ = false;
};
