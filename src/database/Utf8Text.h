#pragma once

#include <string>
#include <string_view>

// Texts of data files go into the database as UTF-8. A text that is not valid UTF-8 is
// taken as Latin-1, the usual encoding of older data files, and converted, so that every
// database stores the same texts (PostgreSQL refuses invalid UTF-8, SQLite keeps it).

// True for well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The text as it is when valid UTF-8, otherwise each byte read as a Latin-1 character.
std::string AsUtf8(std::string_view text);

// AsUtf8 applied to each run of characters between blanks, tabs and line ends, which stay
// as they are: a text of many tokens, some in each encoding.
std::string TokensAsUtf8(std::string_view text);
