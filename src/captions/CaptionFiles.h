#pragma once

#include <string>
#include <string_view>
#include <vector>

// Paths are joined with "/"; a folder may already end with one.
std::string JoinPath(const std::string& folder, const std::string& name);

// The last component of a folder path, trailing separators ignored ("a/b/" gives "b"); empty
// for the root or an empty path.
std::string LastPathComponent(std::string_view path);

// The name of a folder: its last path component, with "." and ".." first resolved against
// the working folder; empty for the root or an empty path.
std::string FolderName(const std::string& path);

// Reads a text file as lines, each without its line end ("\n" or "\r\n"). False, with a
// reason, when the file cannot be opened or read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error);

// The whole content of a file; false, with a reason, when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content, std::string& error);

// The names of the caption files ("*.cc") in a folder: regular files only, hidden ones left
// out, sorted by name so that the items of a dataset come in a stable (for dated names,
// chronological) order. False, with a reason, when the folder cannot be listed.
bool ListCaptionFiles(const std::string& folder, std::vector<std::string>& names,
                      std::string& error);

// ASCII letters lowered; every other byte (UTF-8 included) kept as it is.
std::string LowerAscii(std::string_view text);
