#pragma once

#include <string>

// Whole-file reads and writes for the side files of the layout code.

// False when the file cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& content);

// Writes the content under a temporary name in the same folder and renames it over the path
// only once it is complete, so that a failure never leaves a half-made file behind (and
// leaves an older file of that name as it was). False on any failure.
bool WriteTextFileReplacing(const std::string& path, const std::string& content);
