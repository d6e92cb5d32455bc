/*
 * Reads one ODBC result column of the current row into a typed holder and gives it back as a
 * number or a text. FieldTypeOfColumn picks the holder kind from the column's SQL type and scale.
 * read fetches the value with SQLGetData in the matching C type, texts in repeated pieces, and
 * records whether it was null. number and integer then convert between the held kinds. Until read
 * has run, a holder counts as null.
 */
#include "database/FieldHolder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

std::optional<FieldType> FieldTypeOfColumn(SQLSMALLINT sqlType, SQLSMALLINT scale) {
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return FieldType::Text;
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_REAL:
        return FieldType::Double;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // A scale above zero means digits after the point: NUMERIC(10,2) gives Double,
        // NUMERIC(10,0) gives Long.
        return scale > 0 ? FieldType::Double : FieldType::Long;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
        return FieldType::Int;
    case SQL_BIGINT:
        return FieldType::Long;
    default:
        return std::nullopt;
    }
}

FieldHolder::FieldHolder(FieldType type, SQLULEN size) : type_(type), size_(size) {}

void FieldHolder::read(SQLHSTMT statement, SQLUSMALLINT column, const std::string& sql) {
    if (type_ == FieldType::Text) {
        readText(statement, column, sql);
        return;
    }
    SQLLEN indicator = 0;
    SQLRETURN result;
    if (type_ == FieldType::Double) {
        result = SQLGetData(statement, column, SQL_C_DOUBLE, &real_, 0, &indicator);
    } else if (type_ == FieldType::Long) {
        SQLBIGINT value = 0;
        result = SQLGetData(statement, column, SQL_C_SBIGINT, &value, 0, &indicator);
        integer_ = value;
    } else {
        // SQL_C_SLONG fills a 32-bit SQLINTEGER, so the value goes into one first and is then
        // widened into integer_.
        SQLINTEGER value = 0;
        result = SQLGetData(statement, column, SQL_C_SLONG, &value, 0, &indicator);
        integer_ = value;
    }
    // A failing call throws here, before null_ is set from the indicator.
    CheckOdbc(result, SQL_HANDLE_STMT, statement, sql);
    null_ = indicator == SQL_NULL_DATA;
}

// In pieces, so that a text is never cut at a buffer size: the driver hands out what
// does not fit in later calls.
void FieldHolder::readText(SQLHSTMT statement, SQLUSMALLINT column, const std::string& sql) {
    // The declared length plus one for the terminator, kept within 64 to 8192 bytes: a VARCHAR(20)
    // reads in 64-byte pieces, a very long column in 8192-byte ones.
    const size_t chunk = std::clamp<size_t>(size_ + 1, 64, 8192);
    std::vector<char> buffer(chunk);
    text_.clear();
    null_ = false;
    for (;;) {
        SQLLEN indicator = 0;
        SQLRETURN result = SQLGetData(statement, column, SQL_C_CHAR, buffer.data(),
                                      static_cast<SQLLEN>(chunk), &indicator);
        // The driver has nothing more for this column; text_ keeps what was appended so far.
        if (result == SQL_NO_DATA)
            return;
        CheckOdbc(result, SQL_HANDLE_STMT, statement, sql);
        if (indicator == SQL_NULL_DATA) {
            null_ = true;
            return;
        }
        // With chunk 64 and 100 bytes left, the piece is cut: the buffer holds 63 bytes and a
        // terminator, those 63 are appended, and the loop asks again.
        bool truncated = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(chunk);
        size_t length =
            truncated ? strnlen(buffer.data(), chunk - 1) : static_cast<size_t>(indicator);
        text_.append(buffer.data(), length);
        if (!truncated)
            return;
    }
}

double FieldHolder::number() const {
    if (null_ || type_ == FieldType::Text)
        return 0.0;
    // Int and Long values are converted from integer_; beyond 2^53, low digits can be lost.
    return type_ == FieldType::Double ? real_ : static_cast<double>(integer_);
}

int64_t FieldHolder::integer() const {
    if (null_ || type_ == FieldType::Text)
        return 0;
    if (type_ != FieldType::Double)
        return integer_;
    // Truncated towards zero; a value beyond the range of the type is held at its end.
    if (std::isnan(real_))
        return 0;
    // As a double this literal is 2^63, so any real_ at or above it would overflow the cast and is
    // clamped instead.
    constexpr double limit = 9223372036854775807.0;
    if (real_ >= limit)
        return std::numeric_limits<int64_t>::max();
    if (real_ <= -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(real_);
}
