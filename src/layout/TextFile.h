#pragma once

#include <string>

// Whole-file reads for the side files of the layout code; they are written with
// WriteFileReplacing of basic/ReplacingFile.h.

// False when the file cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& content);
