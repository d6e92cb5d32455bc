#pragma once

#include <string>

// What a path names when that is no regular file: "a folder", "a named pipe", "a device" or
// "a socket"; empty for a regular file (or a link to one) and for nothing at all. Told
// without opening it: opening a named pipe waits for a writer, and a device may never end.
std::string NonRegularFileKind(const std::string& path);
