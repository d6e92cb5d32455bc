/*
 * Holds the connection settings and one open connection with its query executor, and turns every
 * database failure into a false or null result plus a report on the standard error stream. Each
 * constructor ends in connect(), which is the only place that sets connected_, and disconnect()
 * clears it again. Every statement method first passes reportNotConnected(), so a facade that
 * never connected or lost its link answers at once. commit() and rollback() share
 * endTransaction(), which calls the chosen Connection method through a member pointer.
 */
#include "database/DatabaseFacade.h"

#include "database/Connection.h"
#include "database/ConnectionFactory.h"
#include "database/PreparedStatement.h"
#include "database/QueryExecutor.h"
#include "database/ResultSet.h"
#include "database/TableRows.h"

#include <iostream>

DatabaseFacade::DatabaseFacade() : DatabaseFacade(LoadDatabaseSettings()) {}

DatabaseFacade::DatabaseFacade(const std::string& dataSourceName, const std::string& userName,
                               const std::string& password)
    : DatabaseFacade(DatabaseSettings{dataSourceName, userName, password}) {}

// The factory instance is fetched before the first connect; a failed connect still leaves a
// constructed facade, unconnected, with connectFailure() telling why.
DatabaseFacade::DatabaseFacade(DatabaseSettings settings) : settings_(std::move(settings)) {
    ConnectionFactory::instance();
    connect();
}

DatabaseFacade::~DatabaseFacade() {
    disconnect();
}

bool DatabaseFacade::connect() {
    // The old executor and connection are released before a new one is made, and the failure text
    // is cleared so that it is empty after a success.
    disconnect();
    connectFailure_.clear();
    try {
        connection_ = ConnectionFactory::instance()->createConnection(
            settings_.userName, settings_.password, settings_.dataSourceName);
        executor_ = connection_->createExecutor();
        connected_ = true;
    } catch (const DatabaseError& error) {
        // The password is stripped before anything is written or kept, so neither the standard
        // error report nor connectFailure() holds it.
        const DatabaseError told = error.without(settings_.password);
        told.writeReport(std::cerr);
        connectFailure_ = told.reason();
        // Drops whatever was made before the throw, for instance a connection whose
        // createExecutor() failed, so connected_ stays false and the pointers stay null.
        disconnect();
    }
    return connected_;
}

bool DatabaseFacade::connectWith(const std::string& dataSourceName, const std::string& userName,
                                 const std::string& password) {
    // Stored before connecting, so the new settings stay in force even when connect() fails.
    settings_ = DatabaseSettings{dataSourceName, userName, password};
    return connect();
}

void DatabaseFacade::disconnect() {
    // The executor, made from the connection, goes first.
    executor_.reset();
    connection_.reset();
    connected_ = false;
}

bool DatabaseFacade::isConnected() const {
    // connected_ is checked first, so connection_ is only dereferenced after a successful connect.
    return connected_ && !connection_->lost();
}

// True when the caller must stop. When connected it returns false. When the connection was made
// but later lost it returns true and writes nothing. When there never was a connection it writes
// an 08003 report carrying the statement text.
bool DatabaseFacade::reportNotConnected(const std::string& sql) const {
    if (isConnected())
        return false;
    if (connected_)
        return true; // lost, and said so once
    DatabaseError(0, "08003", "not connected to a database", sql).writeReport(std::cerr);
    return true;
}

bool DatabaseFacade::execute(const std::string& sql) {
    if (reportNotConnected(sql))
        return false;
    try {
        executor_->execute(sql);
        return true;
    } catch (const DatabaseError& error) {
        error.writeReport(std::cerr);
        return false;
    }
}

ResultSet* DatabaseFacade::query(const std::string& sql) {
    if (reportNotConnected(sql))
        return nullptr;
    return executor_->select(sql);
}

std::unique_ptr<TableRows> DatabaseFacade::selectRows(const std::string& sql) {
    if (reportNotConnected(sql))
        return nullptr;
    return executor_->selectRows(sql);
}

bool DatabaseFacade::writesPending() const {
    return connection_ && connection_->writesPending();
}

PreparedStatement* DatabaseFacade::prepare(const std::string& sql, int batchRows) {
    if (reportNotConnected(sql))
        return nullptr;
    try {
        // release() hands the statement's ownership to the caller.
        return connection_->createStatement(sql, batchRows).release();
    } catch (const DatabaseError& error) {
        error.writeReport(std::cerr);
        return nullptr;
    }
}

std::string DatabaseFacade::productName() const {
    return isConnected() ? connection_->productName() : std::string();
}

std::string DatabaseFacade::serverName() const {
    return isConnected() ? connection_->serverName() : std::string();
}

std::string DatabaseFacade::sqliteFile() const {
    return isConnected() ? connection_->sqliteFile() : std::string();
}

bool DatabaseFacade::commit() {
    // A driver may answer a commit on a dead link with success.
    if (connection_ && connection_->lost())
        return false;
    return endTransaction(&Connection::commit);
}

bool DatabaseFacade::rollback() {
    return endTransaction(&Connection::rollback);
}

// With no connection it returns false and writes nothing; a driver failure is written as a
// five-line report.
bool DatabaseFacade::endTransaction(void (Connection::*completion)()) {
    if (!connection_)
        return false;
    try {
        ((*connection_).*completion)();
        return true;
    } catch (const DatabaseError& error) {
        error.writeReport(std::cerr);
        return false;
    }
}

DatabaseProduct DatabaseFacade::product() const {
    if (!connected_)
        return {};
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    // A failed name query leaves an empty name, which named() takes as Unknown; a failed limit
    // query leaves 0, which named() reads as no limit from the driver.
    if (!SQL_SUCCEEDED(
            SQLGetInfo(connection_->handle(), SQL_DBMS_NAME, name, sizeof name, &length)))
        name[0] = 0;
    SQLUSMALLINT maxColumns = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection_->handle(), SQL_MAX_COLUMNS_IN_TABLE, &maxColumns,
                                  sizeof maxColumns, nullptr)))
        maxColumns = 0;
    return DatabaseProduct::named(reinterpret_cast<const char*>(name), maxColumns);
}
