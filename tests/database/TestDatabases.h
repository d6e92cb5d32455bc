#pragma once

// The databases that the database tests of every folder run against.

#include <cstdlib>
#include <string>

// A SQLite database file (made on first connect). A short busy timeout: a lock left behind
// fails a test at once instead of stalling it.
inline std::string SqliteConnectionText(const std::string& file) {
    return "DRIVER=SQLite3;Database=" + file + ";Timeout=5000";
}

// The throw-away PostgreSQL server's connection text; empty when none was started.
inline std::string PostgresConnectionText() {
    const char* text = std::getenv("NURK_PG_CONNECT");
    return text ? text : "";
}

inline const char* const kNoPostgresReason =
    "NURK_PG_CONNECT is not set: no PostgreSQL test server (./test.sh starts one; by hand: "
    "source scripts/pg-cluster.sh && nurk_pg_start)";
