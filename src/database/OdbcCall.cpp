/*
 * Turns failed ODBC return codes into DatabaseError values built from the handle's diagnostic
 * records.
 */
#include "database/OdbcCall.h"

DatabaseError DiagnosticError(SQLSMALLINT handleType, SQLHANDLE handle,
                              const std::string& statementText, const std::string& variableInfo) {
    std::string state, message;
    SQLINTEGER firstCode = 0;
    // Records are numbered from 1. The loop stops at the first record SQLGetDiagRec cannot return,
    // so a handle with no records leaves state empty.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR recordState[SQL_SQLSTATE_SIZE + 1] = {};
        SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLINTEGER code = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, record, recordState, &code, text,
                                         sizeof text, &length)))
            break;
        if (record == 1) {
            state = reinterpret_cast<char*>(recordState);
            firstCode = code;
        } else {
            message += "; ";
        }
        message += reinterpret_cast<char*>(text);
    }
    // With no record at all, the error carries the general state HY000 and a message saying so.
    if (state.empty()) {
        state = "HY000";
        message = "the ODBC call failed without a diagnostic record";
    }
    return DatabaseError(firstCode, state, message, statementText, variableInfo);
}

void CheckOdbc(SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle,
               const std::string& statementText, const std::string& variableInfo) {
    // SQL_SUCCESS_WITH_INFO passes too, since SQL_SUCCEEDED includes it.
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA)
        throw DiagnosticError(handleType, handle, statementText, variableInfo);
}
