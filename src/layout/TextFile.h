#pragma once

#include <cctype>
#include <string>

// Text reading for the layout code: whole-file reads for its side files, which are written
// with WriteFileReplacing of basic/ReplacingFile.h, and the blanks its line readers skip.

// A space, tab or line end, as the C library tells them.
inline bool is_blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// False when the file cannot be opened or read. A UTF-8 byte-order mark at the start, as
// Windows editors save text, is dropped.
bool ReadTextFile(const std::string& path, std::string& content);
