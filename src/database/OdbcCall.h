#pragma once

// Internal to the database layer: the ODBC headers stay out of the headers that
// callers of the layer include.
#include "database/DatabaseError.h"

#include <sql.h>
#include <sqlext.h>

#include <string>

// Owns one ODBC handle and frees it.
class OdbcHandle {
public:
    explicit OdbcHandle(SQLSMALLINT type) : type_(type) {}
    ~OdbcHandle() {
        if (handle_ != SQL_NULL_HANDLE)
            SQLFreeHandle(type_, handle_);
    }
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    SQLSMALLINT type() const { return type_; }
    SQLHANDLE get() const { return handle_; }
    SQLHANDLE* receiver() { return &handle_; }

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The diagnostic records of a handle as one error: state and code of the first record,
// the messages of all records.
DatabaseError DiagnosticError(SQLSMALLINT handleType, SQLHANDLE handle,
                              const std::string& statementText,
                              const std::string& variableInfo = {});

// Throws the handle's DiagnosticError unless the call succeeded (SQL_NO_DATA, a statement
// that touched no row, counts as success).
void CheckOdbc(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle,
               const std::string& statementText, const std::string& variableInfo = {});
