#pragma once

#include <string>
#include <string_view>

// A dataset's base path: the path without its file name's extension (the text from the file
// name's last dot on); the path as it is when the file name has no dot.
std::string PathWithoutExtension(const std::string& path);

// The path with `extension` in place of its file name's extension, or with a dot and
// `extension` added when the file name has none: the twin files of a dataset ("cars.okc",
// "cars.db", "cars.cov") differ in their extensions only.
std::string PathWithExtension(const std::string& path, std::string_view extension);

// Whether a file name read from a dataset names a file inside the folder it is joined to:
// false for an absolute name ("/x", "\x", "C:x"), or one with a ".." step, with either
// separator. Symbolic links inside the folder are the folder's own and are not looked at.
bool NameStaysInFolder(std::string_view name);
