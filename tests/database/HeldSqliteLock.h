#pragma once

// Another program's lock on an SQLite database file, for the tests of waiting for it.

#include <sqlite3.h>

#include <string>

// A connection of the SQLite library of its own that holds a transaction on the file until
// it is released: "begin exclusive" lets no other connection read or write, "begin
// immediate" lets others read but not write.
class HeldSqliteLock {
public:
    HeldSqliteLock(const std::string& file, const char* begin) {
        if (sqlite3_open_v2(file.c_str(), &connection_, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            return;
        // The program's own connection may be ending a read just now.
        sqlite3_busy_timeout(connection_, 2000);
        held_ = sqlite3_exec(connection_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldSqliteLock() { release(); }
    HeldSqliteLock(const HeldSqliteLock&) = delete;
    HeldSqliteLock& operator=(const HeldSqliteLock&) = delete;

    bool held() const { return held_; }
    void release() {
        if (held_)
            sqlite3_exec(connection_, "commit", nullptr, nullptr, nullptr);
        held_ = false;
        sqlite3_close(connection_);
        connection_ = nullptr;
    }

private:
    sqlite3* connection_ = nullptr;
    bool held_ = false;
};
