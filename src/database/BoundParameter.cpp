/*
 * Holds one parameter's values for every row in a single buffer of rows_ slots, each width_ bytes,
 * plus one length per row, and binds both to an ODBC statement. setType sizes the buffer, while
 * store and copyRow fill slots. bind does work only after bound_ has been cleared, either by a
 * type change or by a widening that moved the buffer.
 */
#include "database/BoundParameter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

struct OdbcType {
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
    size_t width; // 0: as long as the longest text
};

OdbcType OdbcTypeOf(ParameterType type) {
    switch (type) {
    case ParameterType::Int:
        return {SQL_C_SLONG, SQL_INTEGER, sizeof(SQLINTEGER)};
    case ParameterType::Long:
        return {SQL_C_SBIGINT, SQL_BIGINT, sizeof(SQLBIGINT)};
    case ParameterType::Float:
        return {SQL_C_FLOAT, SQL_REAL, sizeof(SQLREAL)};
    case ParameterType::Double:
        return {SQL_C_DOUBLE, SQL_DOUBLE, sizeof(SQLDOUBLE)};
    default:
        return {SQL_C_CHAR, SQL_VARCHAR, 0};
    }
}

} // namespace

BoundParameter::BoundParameter(int rows) : rows_(rows), lengths_(static_cast<size_t>(rows), 0) {}

void BoundParameter::setType(ParameterType type) {
    type_ = type;
    size_t width = OdbcTypeOf(type).width;
    // Text starts at one byte per row and grows as store needs.
    width_ = width == 0 ? 1 : width;
    values_.assign(width_ * static_cast<size_t>(rows_), 0);
    std::fill(lengths_.begin(), lengths_.end(), 0);
    bound_ = false;
}

void BoundParameter::store(int row, const void* data, size_t size) {
    if (type_ == ParameterType::Text && size > width_)
        widen(std::max(size, 2 * width_));
    size_t offset = static_cast<size_t>(row) * width_;
    std::memcpy(values_.data() + offset, data, std::min(size, width_));
    // The length is the number of bytes stored, so text needs no terminating zero.
    lengths_[static_cast<size_t>(row)] = static_cast<SQLLEN>(size);
}

void BoundParameter::copyRow(int from, int to) {
    if (from == to)
        return;
    std::memcpy(values_.data() + static_cast<size_t>(to) * width_,
                values_.data() + static_cast<size_t>(from) * width_, width_);
    lengths_[static_cast<size_t>(to)] = lengths_[static_cast<size_t>(from)];
}

void BoundParameter::widen(size_t width) {
    // Each row is copied to its new stride, and the rest of the wider slot stays zero.
    std::vector<char> values(width * static_cast<size_t>(rows_), 0);
    for (size_t row = 0; row < static_cast<size_t>(rows_); ++row)
        std::memcpy(values.data() + row * width, values_.data() + row * width_, width_);
    values_.swap(values);
    width_ = width;
    bound_ = false;
}

void BoundParameter::bind(SQLHSTMT statement, SQLUSMALLINT number, const std::string& sql) {
    if (bound_)
        return;
    OdbcType odbc = OdbcTypeOf(type_);
    // Only text passes a column size, its current width; the fixed-size types pass 0.
    SQLULEN columnSize = odbc.width == 0 ? width_ : 0;
    CheckOdbc(SQLBindParameter(statement, number, SQL_PARAM_INPUT, odbc.cType, odbc.sqlType,
                               columnSize, 0, values_.data(), static_cast<SQLLEN>(width_),
                               lengths_.data()),
              SQL_HANDLE_STMT, statement, sql, "parameter " + std::to_string(number - 1));
    bound_ = true;
}
