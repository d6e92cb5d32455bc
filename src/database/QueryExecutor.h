#pragma once

#include <memory>
#include <string>

class Connection;
class ResultSet;
class TableRows;

// Runs statements and selects on a connection.
class QueryExecutor {
public:
    explicit QueryExecutor(std::shared_ptr<Connection> connection);

    // The rows of a select (the caller deletes them), or null after a failure, which is
    // written to the standard error stream in four lines; a column of an unsupported
    // type also yields null, writing nothing.
    ResultSet* select(const std::string& sql);
    // The same, fetched a block of rows at a time (OdbcBlockRows).
    std::unique_ptr<TableRows> selectRows(const std::string& sql);
    // Runs a statement that returns no rows. Throws DatabaseError.
    void execute(const std::string& sql);

private:
    // Rows of that kind over the executed select, or null as select() says.
    template <class Rows> std::unique_ptr<Rows> runSelect(const std::string& sql);

    std::shared_ptr<Connection> connection_;
};
