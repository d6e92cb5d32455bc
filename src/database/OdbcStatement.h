#pragma once

#include "database/OdbcCall.h"

#include <memory>
#include <string>

class Connection;

// One ODBC statement handle on a connection, which it keeps alive. A prepared statement
// shares its handle with the result sets of its selects; the open-cursor flag keeps it
// from running again while one of them still reads.
class OdbcStatement {
public:
    explicit OdbcStatement(std::shared_ptr<Connection> connection); // throws DatabaseError
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    SQLHSTMT handle() const { return statement_.get(); }
    Connection& connection() const { return *connection_; }

    // Each throws DatabaseError naming the statement; each waits out another program's lock
    // as Connection::run does.
    void executeDirect(const std::string& sql);
    void prepare(const std::string& sql);
    void executePrepared(const std::string& sql, const std::string& variableInfo);
    SQLSMALLINT resultColumnCount(const std::string& sql) const;

    bool cursorOpen() const { return cursorOpen_; }
    void setCursorOpen(bool open) { cursorOpen_ = open; }
    void closeCursor();
    // Throws the statement's DiagnosticError unless the call succeeded, first telling the
    // connection, which finds a lost server in it.
    void check(SQLRETURN result, const std::string& sql, const std::string& variableInfo = {});

private:
    std::shared_ptr<Connection> connection_; // declared first: the handle goes before it
    OdbcHandle statement_{SQL_HANDLE_STMT};
    bool cursorOpen_ = false;
};
