#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Reads the item lines of a flat dataset file one at a time: a line is split at commas,
// blanks and tabs; with names its first token is the item's name, then one token per
// dimension (tokens beyond those are ignored). Blank lines are skipped.
class ItemLineReader {
public:
    ItemLineReader(std::istream& in, int dimensionCount, bool hasNames);

    // Reads the next item line; false at the end of the stream or for a line with too few
    // tokens (error() tells which).
    bool next();
    // Valid until the following next().
    std::string_view name() const { return name_; }
    std::string_view value(int dimension) const { return tokens_[first_ + dimension]; }
    // Empty, or why the last next() failed.
    const std::string& error() const { return error_; }
    // The line of the file that the last item line came from; 0 when the stream cannot tell
    // where it began.
    int line() const { return line_ > 0 ? line_ : 0; }

private:
    // "line L: the item line " (or "item line N " when the file's line is unknown), to begin a
    // reason with.
    std::string where() const;

    std::istream& in_;
    int dimensionCount_;
    size_t first_;
    int linesRead_ = 0;
    int line_; // of the file, counted from the line the stream began at; below 0: unknown
    std::string text_;
    std::vector<std::string_view> tokens_;
    std::string_view name_;
    std::string error_;
};
