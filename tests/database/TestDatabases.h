#pragma once

// The databases that the database tests of every folder run against.

#include "database/LockWait.h"

#include <cstdlib>
#include <string>

// A SQLite database file (made on first connect).
inline std::string SqliteConnectionText(const std::string& file) {
    return "DRIVER=SQLite3;Database=" + file;
}

// Lock waits of a test: a lock left behind fails it within a second instead of stalling it.
inline LockWaitLimits TestLockWaits() {
    LockWaitLimits limits;
    limits.sliceMilliseconds = 20;
    limits.quietMilliseconds = 200;
    limits.longestMilliseconds = 600;
    return limits;
}

// The throw-away PostgreSQL server's connection text; empty when none was started.
inline std::string PostgresConnectionText() {
    const char* text = std::getenv("NURK_PG_CONNECT");
    return text ? text : "";
}

inline const char* const kNoPostgresReason =
    "NURK_PG_CONNECT is not set: no PostgreSQL test server (./test.sh starts one; by hand: "
    "source scripts/pg-cluster.sh && nurk_pg_start)";
