#pragma once

#include <string>

// Writes the content under a fresh temporary name in the same folder and renames it over the
// path only once it is completely written, so a failure never leaves a half-made file (and
// leaves an older file of that name as it was). False on any failure.
bool WriteFileReplacing(const std::string& path, const std::string& content);
