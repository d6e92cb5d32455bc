/*
 * Runs SQL text on a shared connection. Before anything runs, the queued rows of the connection's
 * prepared statements are sent. runSelect executes the text directly and wraps the statement in
 * the requested kind of rows; after a failure it calls endTransactionIfIdle and returns null.
 * execute() runs a statement the same way and tells the connection whether it read or wrote.
 */
#include "database/QueryExecutor.h"

#include "database/Connection.h"
#include "database/DataTypeNotSupportedException.h"
#include "database/OdbcBlockRows.h"
#include "database/OdbcStatement.h"
#include "database/ResultSet.h"

#include <iostream>

QueryExecutor::QueryExecutor(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

template <class Rows> std::unique_ptr<Rows> QueryExecutor::runSelect(const std::string& sql) {
    try {
        connection_->flushStatements();
        auto statement = std::make_shared<OdbcStatement>(connection_);
        statement->executeDirect(sql);
        return std::make_unique<Rows>(statement, sql);
    } catch (const DatabaseError& error) {
        error.writeSelectReport(std::cerr);
    } catch (const DataTypeNotSupportedException&) {
    }
    connection_->endTransactionIfIdle();
    return nullptr;
}

ResultSet* QueryExecutor::select(const std::string& sql) {
    return runSelect<ResultSet>(sql).release();
}

std::unique_ptr<TableRows> QueryExecutor::selectRows(const std::string& sql) {
    return runSelect<OdbcBlockRows>(sql);
}

void QueryExecutor::execute(const std::string& sql) {
    connection_->flushStatements();
    bool producedRows = false;
    try {
        OdbcStatement statement(connection_);
        statement.executeDirect(sql);
        // A statement that returns columns counts as a read and is ended like a select. Any other
        // statement is recorded with noteWrite.
        producedRows = statement.resultColumnCount(sql) > 0;
    } catch (const DatabaseError&) {
        connection_->endTransactionIfIdle();
        throw;
    }
    if (producedRows)
        connection_->endTransactionIfIdle();
    else
        connection_->noteWrite();
}
