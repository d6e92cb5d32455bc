#pragma once

#include <string>

// True when the name may be written into SQL text as a table or column name as it is:
// [A-Za-z_][A-Za-z0-9_]*. Names from files or users are checked with it, because
// outside input must never change what a statement does.
bool IsSafeSqlIdentifier(const std::string& name);

// The text with its ASCII capitals in lower case: unquoted SQL names are compared without
// regard to case, and so are driver and product names. Other bytes stay as they are.
std::string LowerCaseAscii(std::string text);
