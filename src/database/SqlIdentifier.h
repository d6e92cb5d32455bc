#pragma once

#include <string>

// True when the name may be written into SQL text as a table or column name as it is:
// [A-Za-z_][A-Za-z0-9_]*. Names from files or users are checked with it, because
// outside input must never change what a statement does.
bool IsSafeSqlIdentifier(const std::string& name);
