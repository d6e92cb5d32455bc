/*
 * Carries a database failure: native code, SQL state, message, statement and variable info, each
 * flattened to one line at construction. The base runtime_error keeps the message as it was given.
 * without() yields a copy with a secret masked in three text fields. The two report writers print
 * the fields one a line, in different orders, then pass reason() to CollectFailure.
 */
#include "database/DatabaseError.h"

#include "basic/FailureReasons.h"

#include <algorithm>

namespace {

// Each field is one line of a report, so line breaks inside a field (drivers put them
// into messages, callers into statements) become blanks.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

std::string Masked(std::string text, const std::string& secret) {
    // Each occurrence becomes ***, and the search resumes after the inserted mark, so "pw" in "a
    // pw b pw" gives "a *** b ***".
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    return text;
}

} // namespace

DatabaseError::DatabaseError(int nativeCode, std::string sqlState, std::string message,
                             std::string statementText, std::string variableInfo)
    : std::runtime_error(message), nativeCode_(nativeCode), sqlState_(OneLine(std::move(sqlState))),
      message_(OneLine(std::move(message))), statementText_(OneLine(std::move(statementText))),
      variableInfo_(OneLine(std::move(variableInfo))) {}

DatabaseError DatabaseError::without(const std::string& secret) const {
    // An empty secret would be found at every position, so the error is returned unchanged.
    if (secret.empty())
        return *this;
    // The SQL state and native code are copied as they are.
    return DatabaseError(nativeCode_, sqlState_, Masked(message_, secret),
                         Masked(statementText_, secret), Masked(variableInfo_, secret));
}

std::string DatabaseError::reason() const {
    return "The database reported: " + message_ + " (SQL state " + sqlState_ + ").";
}

void DatabaseError::writeReport(std::ostream& out) const {
    out << nativeCode_ << '\n'
        << sqlState_ << '\n'
        << message_ << '\n'
        << statementText_ << '\n'
        << variableInfo_ << std::endl;
    CollectFailure(reason());
}

void DatabaseError::writeSelectReport(std::ostream& out) const {
    out << message_ << '\n'
        << statementText_ << '\n'
        << sqlState_ << '\n'
        << variableInfo_ << std::endl;
    CollectFailure(reason());
}
