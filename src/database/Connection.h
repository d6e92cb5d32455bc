#pragma once

#include "database/OdbcCall.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PreparedStatement;
class QueryExecutor;

// One logged-on ODBC connection with auto-commit off. Result sets and prepared statements
// share it, so it logs off only when the last of them is gone.
//
// A failure that shows the server gone (SQL state class 08, an administrator's shutdown of
// the server, or the driver finding the link dead) marks the connection lost for good: the
// first such failure is shown once, as the reason of the command under way or else in a
// message box, and nothing on the connection is tried again.
//
// Transactions: writes stay pending until commit() or rollback(). A read does not keep a
// transaction open: when the last open result set closes, or a select fails, while
// nothing was written, the read transaction is ended, so that a server never sees the
// session idle in a transaction between two reads.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Logs on with SQLConnect, or with SQLDriverConnect when the data source is a
    // connection text. Throws DatabaseError when the log-on fails.
    Connection(SQLHENV environment, const std::string& userName, const std::string& password,
               const std::string& dataSourceName);
    // Rolls back what was not committed and logs off.
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::unique_ptr<QueryExecutor> createExecutor();
    // batchRows > 1 lets the statement queue that many rows and send them together.
    // Throws DatabaseError.
    std::unique_ptr<PreparedStatement> createStatement(const std::string& sql, int batchRows);
    // The database product as the driver names it ("SQLite", "PostgreSQL"), empty when
    // the driver does not say.
    std::string productName() const;
    // The server as the driver names it (a host name for a server on the network), empty
    // when the driver does not say.
    std::string serverName() const;
    // Both first settle the rows queued in prepared statements (commit sends them,
    // rollback drops them). Throw DatabaseError.
    void commit();
    void rollback();

    SQLHDBC handle() const { return connection_.get(); }

    // The file of an SQLite connection's main database as SQLite resolved it, asked once;
    // empty for another database, a database in memory, or when it cannot be told.
    const std::string& sqliteFile();

    bool lost() const { return lost_; }
    // Makes an ODBC call on one of the connection's handles. A failure throws the handle's
    // DiagnosticError, noted first. While the call meets another program's lock on the
    // database (SQLite's "database is locked"), it is made again after a LockWait's pause,
    // until the wait gives up and the last failure is thrown.
    void run(const std::function<SQLRETURN()>& call, SQLSMALLINT handleType, SQLHANDLE handle,
             const std::string& statementText, const std::string& variableInfo = {});
    // Every failure of a call on the server comes here, to find a lost connection.
    void noteFailure(const DatabaseError& error);

    // Bookkeeping for the statements of the layer.
    bool inTransaction() const { return pendingWrites_ || openReads_ > 0; }
    bool writesPending() const { return pendingWrites_; }
    void noteWrite() { pendingWrites_ = true; }
    void readStarted() { ++openReads_; }
    void readEnded();
    void endTransactionIfIdle();
    // Sends the rows queued in every prepared statement, so that other statements see
    // them and run after them.
    void flushStatements();
    void attach(PreparedStatement* statement);
    void detach(PreparedStatement* statement);
    // Runs a statement for the layer itself, outside the bookkeeping. Throws DatabaseError.
    void runInternal(const std::string& sql);
    // Rolls back the transaction, leaving queued rows alone. Throws DatabaseError.
    void rollbackTransaction();

private:
    void endTransaction(SQLSMALLINT completion, const char* statementText);
    bool driverFindsLinkDead() const;
    bool metLock(const DatabaseError& error) const;
    std::string infoText(SQLUSMALLINT info) const;

    OdbcHandle connection_{SQL_HANDLE_DBC};
    int openReads_ = 0;
    bool pendingWrites_ = false;
    bool lost_ = false;
    bool sqlite_ = false; // the SQLite driver, whose calls may meet another program's lock
    bool sqliteFileAsked_ = false;
    std::string sqliteFile_;
    std::vector<PreparedStatement*> statements_;
};
