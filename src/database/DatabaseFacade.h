#pragma once

#include "database/DatabaseProduct.h"
#include "database/DatabaseSettings.h"

#include <memory>
#include <string>

class Connection;
class PreparedStatement;
class QueryExecutor;
class ResultSet;
class TableRows;

// The program's one door to the database: the connection settings and the one open
// connection. Database failures never leave it: each operation writes the failure to the
// standard error stream (five lines: native code, SQL state, message, statement text,
// variable information; a failed select four lines: message, statement text, SQL state,
// variable information) and reports it by its result. No report ever holds the password.
// After the connection was lost (see Connection) every operation fails at once, writing
// nothing more, until the next connect().
//
// The connection runs with auto-commit off: statements that write (inserts, and also
// creating and dropping tables) become permanent with commit(). A select does not keep a
// transaction open once its rows are read or its result set is deleted.
class DatabaseFacade {
public:
    // With the database connection settings (LoadDatabaseSettings); then connects.
    DatabaseFacade();
    explicit DatabaseFacade(DatabaseSettings settings);
    DatabaseFacade(const std::string& dataSourceName, const std::string& userName,
                   const std::string& password);
    ~DatabaseFacade();
    DatabaseFacade(const DatabaseFacade&) = delete;
    DatabaseFacade& operator=(const DatabaseFacade&) = delete;

    // (Re)connects with the stored settings, dropping the previous connection first.
    bool connect();
    // Stores the settings for the rest of the run, even when they fail, then connects.
    bool connectWith(const std::string& dataSourceName, const std::string& userName,
                     const std::string& password);
    void disconnect();
    // False also once the connection was lost (the server went away); connect() again.
    bool isConnected() const;
    // Why the last connect failed, in the driver's words (never the password); empty after
    // one that succeeded.
    const std::string& connectFailure() const { return connectFailure_; }
    // The settings in force, for the application to keep the data source and user name.
    const DatabaseSettings& settings() const { return settings_; }
    // The connected database's kind and limits, as its driver reports them; Unknown when
    // not connected.
    DatabaseProduct product() const;

    // Runs a statement that returns no rows; false after a failure.
    bool execute(const std::string& sql);
    // Runs a select: its rows (the caller deletes them) or null after a failure or for a
    // column type that no holder carries (nothing is written for the latter).
    ResultSet* query(const std::string& sql);
    // The same, for reading many rows: fetched a block of rows at a time, numbers as numbers.
    std::unique_ptr<TableRows> selectRows(const std::string& sql);
    // Whether the connection holds writes not committed yet, which only it can see.
    bool writesPending() const;
    // A statement with "?" parameters (the caller deletes it) or null after a failure.
    // batchRows > 1 lets it send that many rows per execution (bulk inserts).
    PreparedStatement* prepare(const std::string& sql, int batchRows = 1);
    // The database product as the driver names it ("SQLite", "PostgreSQL"); empty when
    // not connected or the driver does not say.
    std::string productName() const;
    // The server as the driver names it; empty when not connected or the driver does not say.
    std::string serverName() const;
    // The file of an SQLite database as SQLite itself resolved it; empty when there is none
    // (another database, a database in memory) or it cannot be told.
    std::string sqliteFile() const;
    // False after a failure; also false, writing nothing, when not connected.
    bool commit();
    bool rollback();

private:
    bool reportNotConnected(const std::string& sql) const;
    bool endTransaction(void (Connection::*completion)());

    DatabaseSettings settings_;
    std::shared_ptr<Connection> connection_;
    std::unique_ptr<QueryExecutor> executor_;
    bool connected_ = false;
    std::string connectFailure_;
};
