#pragma once

#include <iosfwd>
#include <string>

// The header line of a flat dataset file (.okc) or dataset description (.db): the dimension
// count, the item count and, optionally, the folder of the items' images, whose presence
// means that every item row begins with the item's name. Tokens are separated by runs of
// commas, blanks, tabs and line ends; a missing count reads as 0. A UTF-8 byte-order mark
// before the line is skipped.
struct OkcHeader {
    int dimensionCount = 0;
    int itemCount = 0;
    std::string imageFolder; // as written, a trailing backslash included
    bool hasNames = false;
};

// Reads the header line; false, with the reason reported, when the stream holds no line, a
// count is not a whole number in decimal digits ("0x10", "3.5", "x") or the item count is
// negative.
bool ReadOkcHeader(std::istream& in, OkcHeader& header);

// False, with the reason reported against the header line, for a negative item count.
bool ItemCountValid(int itemCount);
