/*
 * Wraps one ODBC statement handle on its connection. executeDirect, prepare and executePrepared
 * hand their call to Connection::run with the statement's SQL, so that a failure names it. check
 * turns any other call's failed return into the statement's diagnostic error, after the connection
 * has seen it.
 */
#include "database/OdbcStatement.h"

#include "database/Connection.h"

namespace {

// The ODBC calls take a non-const SQLCHAR pointer, so const is cast away; sql must outlive the
// call.
SQLCHAR* SqlText(const std::string& sql) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str()));
}

} // namespace

OdbcStatement::OdbcStatement(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)) {
    CheckOdbc(SQLAllocHandle(SQL_HANDLE_STMT, connection_->handle(), statement_.receiver()),
              SQL_HANDLE_DBC, connection_->handle(), "allocate a statement");
}

void OdbcStatement::executeDirect(const std::string& sql) {
    connection_->run([&] { return SQLExecDirect(handle(), SqlText(sql), SQL_NTS); },
                     SQL_HANDLE_STMT, handle(), sql);
}

void OdbcStatement::prepare(const std::string& sql) {
    connection_->run([&] { return SQLPrepare(handle(), SqlText(sql), SQL_NTS); }, SQL_HANDLE_STMT,
                     handle(), sql);
}

void OdbcStatement::executePrepared(const std::string& sql, const std::string& variableInfo) {
    connection_->run([&] { return SQLExecute(handle()); }, SQL_HANDLE_STMT, handle(), sql,
                     variableInfo);
}

SQLSMALLINT OdbcStatement::resultColumnCount(const std::string& sql) const {
    SQLSMALLINT count = 0;
    CheckOdbc(SQLNumResultCols(handle(), &count), SQL_HANDLE_STMT, handle(), sql);
    return count;
}

void OdbcStatement::check(SQLRETURN result, const std::string& sql,
                          const std::string& variableInfo) {
    // SQL_NO_DATA is not a failure, as when a searched update or delete touches no row.
    if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA)
        return;
    DatabaseError error = DiagnosticError(SQL_HANDLE_STMT, handle(), sql, variableInfo);
    connection_->noteFailure(error);
    throw error;
}

void OdbcStatement::closeCursor() {
    // SQL_CLOSE ends the cursor and drops its pending rows but keeps the handle and its prepared
    // statement, so the statement can run again.
    SQLFreeStmt(handle(), SQL_CLOSE);
    cursorOpen_ = false;
}
