#pragma once

#include <memory>
#include <string>

class DatabaseFacade;
struct pg_conn;

// A second session, through libpq, on the PostgreSQL server that the facade's ODBC connection
// is logged on to: for reads and writes that go faster without the ODBC driver (PostgresCopyRows,
// PostgresRowInserter). It is
// logged on with what the connection tells of itself (the server's host as the driver names
// it; the port as the data source gives it; the database and user as the server names them)
// and the password of the settings or of the connection text, or else one that libpq finds
// itself (a password file; not one kept in the ODBC data source definition); it is kept only
// when it meets the same server, database, user and search path. Being a session of its own, it
// sees only what the connection has committed.
class PostgresSession {
public:
    // What the session is for, which the line on the standard error stream names when it
    // cannot be had and the work goes through the ODBC driver instead.
    enum class Use { ColumnRead, Import };
    // Null when no such session can be had; why is written to the standard error stream.
    static std::unique_ptr<PostgresSession> open(DatabaseFacade& db, Use use = Use::ColumnRead);
    ~PostgresSession();
    PostgresSession(const PostgresSession&) = delete;
    PostgresSession& operator=(const PostgresSession&) = delete;

    pg_conn* handle() const { return session_; }
    // Whether it runs nothing now (no copy is under way), so that it can run a statement.
    bool idle() const;
    // Whether the link to the server broke (the server went away).
    bool lost() const;

private:
    explicit PostgresSession(pg_conn* session) : session_(session) {}

    pg_conn* session_;
};
