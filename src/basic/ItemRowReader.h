#pragma once

#include "basic/ChunkedStream.h"

#include <istream>
#include <string>
#include <string_view>
#include <vector>

class DimensionSet;

// The bytes left in the stream; -1 when it cannot tell.
long long RemainingBytes(std::istream& in);

// Reads the item rows of a flat dataset file, the one reader of them for every road (the file
// source and the database import), so that a file gives the same items everywhere or is
// refused everywhere with the same reason.
//
// An item is one line: its name first when the file has names, then one value per dimension
// in set order. The values of a line that holds a blank or a tab are separated by runs of
// blanks and tabs, and a comma is part of a value ("a,b" is one category); a line without
// either separates them by commas, each comma between two values. Blank lines are skipped.
// A line with more or fewer values than an item has, an empty value, or a value of a numeric
// or binary dimension that is not a finite number ("nan" and "inf" are refused as an empty
// value is, and so is a number beyond the range of doubles), is refused: never stored
// shifted, cut or as another value. The header's item count is the number of items read;
// rows after them are counted for the user, not read.
//
// The stream is read in large chunks from where it stands; the lines are counted from the
// line that position lies on.
class ItemRowReader {
public:
    ItemRowReader(std::istream& in, const DimensionSet& dimensions, bool hasNames, int itemCount,
                  size_t chunkSize = size_t(1) << 20);

    // Reads the next item; false once itemCount items were read, at the end of the stream, or
    // for a line that is refused (error() says why, line() where).
    bool next();

    // Valid until the following next().
    std::string_view name() const { return name_; }
    std::string_view value(int dimension) const {
        return tokens_[first_ + static_cast<size_t>(dimension)];
    }
    // The value of a numeric or binary dimension as a number.
    double number(int dimension) const { return numbers_[static_cast<size_t>(dimension)]; }

    // The items read so far.
    int itemsRead() const { return itemsRead_; }
    // Once the item count is read: the lines that hold more rows after them (blank lines aside),
    // read to the end of the stream; line() is then the first of them.
    int rowsLeftUnread();
    // What to tell of them: "3 rows after the 3 items that the header counts are not read";
    // empty when there are none.
    std::string rowsLeftUnreadText();
    // The line of the file that the last item (or the refusal) is about; 0 when the stream
    // cannot tell where it stood.
    int line() const { return lineKnown_ ? line_ : 0; }
    // Empty, or why the last next() gave false before itemCount items.
    const std::string& error() const { return error_; }

private:
    bool nextLine(std::string_view& line);
    // Splits a line into tokens_ (none for a blank line); false for an empty value.
    bool split(std::string_view line);
    bool check();
    std::string commaHint() const;
    bool refuse(std::string reason);

    ChunkedStream chunks_;
    const DimensionSet& dimensions_;
    const bool hasNames_;
    const int itemCount_;
    std::vector<bool> numeric_; // per dimension
    size_t pos_ = 0;            // in the chunk: where the next line begins
    int line_ = 0;              // of the last line taken
    bool lineKnown_ = false;
    int itemsRead_ = 0;
    std::vector<std::string_view> tokens_;
    std::string_view name_;
    size_t first_; // of the values among the tokens
    bool blankSeparated_ = false;
    std::vector<double> numbers_;
    std::string error_;
};
