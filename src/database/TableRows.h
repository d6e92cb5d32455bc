#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

// The rows of one select on a dataset's table, read front to back: next() moves to a row,
// whose values the getters then read with their types as the table holds them (numbers as
// numbers, texts as texts). Columns are numbered from 0 in select-list order; a null, or a
// column outside the row, reads as 0 or as an empty text.
class TableRows {
public:
    TableRows() = default;
    TableRows(const TableRows&) = delete;
    TableRows& operator=(const TableRows&) = delete;
    virtual ~TableRows() = default;

    // Moves to the next row; false after the last row, and after a failure, which has been
    // reported (see failed()).
    virtual bool next() = 0;
    // Whether the rows ended on a failure rather than after the last row.
    virtual bool failed() const = 0;

    virtual double number(int column) const = 0;
    // Truncated towards zero, and held within the range of an int.
    virtual int integer(int column) const = 0;
    // Valid until the next call of next().
    virtual std::string_view text(int column) const = 0;
};

// An integer as an integer getter gives it: held within the range of an int.
inline int ClampedToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// A real number as an integer getter gives it: truncated towards zero, held within the range
// of an int, 0 for NaN.
inline int TruncatedToInt(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp<double>(std::trunc(value), std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}
