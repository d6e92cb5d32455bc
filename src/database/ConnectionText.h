#pragma once

#include <string>

// An ODBC data source is given either by name ("oracle_zarn") or as a connection text of
// attributes ("DRIVER=SQLite3;Database=/tmp/x.db"); a text that holds "=" is the latter.
bool IsConnectionText(const std::string& dataSource);

// The connection text with UID and PWD attributes for the user name and the password,
// each only when it is not empty; a given one replaces the text's own attribute.
std::string WithCredentials(const std::string& text, const std::string& userName,
                            const std::string& password);

// The value of the text's first attribute of that key (compared case-insensitively), without
// its braces and outer blanks; empty when there is none.
std::string AttributeValue(const std::string& text, const std::string& key);

// The text with every attribute of that key replaced by one "key=value" at its end.
std::string WithAttribute(const std::string& text, const std::string& key,
                          const std::string& value);

// The connection text without its password attributes (PWD, PASSWORD), fit for a report.
std::string WithoutPassword(const std::string& text);

// The statement text of a log-on in reports: the data source without its password and
// the user name.
std::string LogOnStatementText(const std::string& dataSource, const std::string& userName);
