#pragma once

#include <string>

// The path made absolute and lexically normal (no "." or ".." parts); the path as it is when
// the working folder cannot be read.
std::string AbsolutePath(const std::string& path);

// Eight hex digits of a hash (FNV-1a) of the absolute path: short, and the same on every run
// and machine, so that what is named by it is found again.
std::string PathKey(const std::string& path);
