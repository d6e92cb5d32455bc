#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

// A failure reported by the ODBC driver manager or a driver. It is caught inside the
// database layer, where it is written to the standard error stream, and never leaves it;
// writing the report also hands reason() to the command's FailureCollector, so that the
// user learns the database's own words.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int nativeCode, std::string sqlState, std::string message,
                  std::string statementText, std::string variableInfo = {});

    int nativeCode() const { return nativeCode_; }
    const std::string& sqlState() const { return sqlState_; }
    const std::string& message() const { return message_; }
    const std::string& statementText() const { return statementText_; }
    const std::string& variableInfo() const { return variableInfo_; }

    // The same error with every occurrence of `secret` (a password) in its texts replaced by
    // asterisks, so that a driver that quotes its log-on text gives nothing away.
    DatabaseError without(const std::string& secret) const;

    // One sentence for the user: the database's message and its SQL state.
    std::string reason() const;

    // Five lines: native code, SQL state, message, statement text, variable information.
    void writeReport(std::ostream& out) const;
    // Four lines, the order of a failed select: message, statement text, SQL state,
    // variable information.
    void writeSelectReport(std::ostream& out) const;

private:
    int nativeCode_;
    std::string sqlState_;
    std::string message_;
    std::string statementText_;
    std::string variableInfo_;
};
