/*
 * Turns a select into one packed text per row and takes those texts apart again. The constructor
 * records which columns are numbers. next() advances the underlying rows and has unpack() split
 * their single text into views, which number(), integer() and text() read until the next call. A
 * row that does not parse fails the rows for good and is reported.
 */
#include "database/PackedRows.h"

#include "basic/FailureReasons.h"

#include <charconv>

// concat() takes a null for an empty text, as it does the length of a null text.
std::string PackedRows::sql(const TableSelect& select) {
    std::string text = "select concat(";
    for (size_t i = 0; i < select.columns.size(); ++i) {
        const std::string& name = select.columns[i].name;
        text += i > 0 ? ", " : "";
        // A text goes as its byte length, a colon and itself, so that a blank inside it is not
        // read as its end: 'a b' gives "3:a b ".
        text += select.columns[i].number ? name : "octet_length(" + name + ") || ':' || " + name;
        text += ", ' '";
    }
    return text + ")" + select.rest;
}

PackedRows::PackedRows(std::unique_ptr<TableRows> packed, const TableSelect& select)
    : packed_(std::move(packed)), fields_(select.columns.size()) {
    for (const TableSelect::Column& column : select.columns)
        numbers_.push_back(column.number);
}

bool PackedRows::next() {
    onRow_ = false;
    if (failed_ || !packed_->next()) {
        failed_ = failed_ || packed_->failed();
        return false;
    }
    if (!unpack(packed_->text(0))) {
        failed_ = true;
        ReportFailure("A row read from the database does not hold the values it was asked for.");
        return false;
    }
    onRow_ = true;
    return true;
}

bool PackedRows::unpack(std::string_view row) {
    size_t at = 0;
    for (size_t i = 0; i < fields_.size(); ++i) {
        size_t end;
        if (numbers_[i]) {
            end = row.find(' ', at);
            if (end == std::string_view::npos)
                return false;
            fields_[i] = row.substr(at, end - at);
        } else if (at < row.size() && row[at] == ' ') {
            fields_[i] = {};
            end = at;
        } else {
            size_t length = 0;
            const auto [colon, error] =
                std::from_chars(row.data() + at, row.data() + row.size(), length);
            const size_t start = static_cast<size_t>(colon - row.data()) + 1;
            // The digits must parse, be followed by a colon and leave room for that many bytes: in
            // "5:ab " start is 2 and 5 exceeds the 3 bytes left, so it fails.
            if (error != std::errc() || start > row.size() || row[start - 1] != ':' ||
                length > row.size() - start)
                return false;
            fields_[i] = row.substr(start, length);
            end = start + length;
        }
        if (end >= row.size() || row[end] != ' ')
            return false;
        at = end + 1;
    }
    // Bytes left after the last field's blank mean the row holds more than was asked for.
    return at == row.size();
}

const std::string_view* PackedRows::field(int column) const {
    if (!onRow_ || column < 0 || column >= static_cast<int>(fields_.size()))
        return nullptr;
    return &fields_[static_cast<size_t>(column)];
}

double PackedRows::number(int column) const {
    const std::string_view* read = field(column);
    double value = 0.0;
    if (read && numbers_[static_cast<size_t>(column)])
        std::from_chars(read->data(), read->data() + read->size(), value);
    return value;
}

int PackedRows::integer(int column) const {
    return TruncatedToInt(number(column));
}

std::string_view PackedRows::text(int column) const {
    const std::string_view* read = field(column);
    return read && !numbers_[static_cast<size_t>(column)] ? *read : std::string_view();
}
