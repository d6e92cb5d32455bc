#pragma once

#include "basic/Color.h"

#include <array>
#include <memory>
#include <string>

constexpr int colorTableSize = 256;
using ColorTable = std::array<Color, colorTableSize>;

// Reads a colour table file: 256 entries of three integers red, green and blue in 0 .. 255,
// separated by white space; entry i becomes (red, green, blue) / 255 with alpha 1. The stored
// name may use "\" or "/" between folders; relative names are read from the working folder.
// Returns null when the file cannot be opened or holds fewer than 256 good entries (text that
// is not a number, or a number outside 0 .. 255), so that no half-read table is ever used.
std::unique_ptr<ColorTable> readColorTable(const std::string& storedName);
