#pragma once

#include <string>
#include <string_view>

// The path with `extension` in place of its file name's extension (the text after the file
// name's last dot), or with a dot and `extension` added when the file name has none: the twin
// files of a dataset ("cars.okc", "cars.db", "cars.cov") differ in their extensions only.
std::string PathWithExtension(const std::string& path, std::string_view extension);
