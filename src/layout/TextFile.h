#pragma once

#include <string>

// Whole-file reads for the side files of the layout code; they are written with
// WriteFileReplacing of basic/ReplacingFile.h.

// False when the file cannot be opened or read. A UTF-8 byte-order mark at the start, as
// Windows editors save text, is dropped.
bool ReadTextFile(const std::string& path, std::string& content);
