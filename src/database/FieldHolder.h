#pragma once

#include "database/OdbcCall.h"

#include <cstdint>
#include <optional>
#include <string>

// The kinds of value a result column is held as (the codes of the holder types).
enum class FieldType { Int = 0, Long = 1, Double = 4, Text = 5 };

// The holder type of a result column from its ODBC SQL type: texts; doubles, reals,
// floats and decimals with a scale; integers; big integers and decimals without a scale.
// Nothing for any other type (binary data, dates, ...).
std::optional<FieldType> FieldTypeOfColumn(SQLSMALLINT sqlType, SQLSMALLINT scale);

// The value of one result column in the current row.
class FieldHolder {
public:
    // size: the column size the driver describes (for texts, the declared length).
    FieldHolder(FieldType type, SQLULEN size);

    FieldType type() const { return type_; }
    SQLULEN size() const { return size_; }

    // Reads the column's value in the statement's current row. Throws DatabaseError.
    void read(SQLHSTMT statement, SQLUSMALLINT column, const std::string& sql);

    bool isNull() const { return null_; }
    // Numbers of any numeric kind; 0 for a text or a null.
    double number() const;
    int64_t integer() const;
    // The text of a text column as the driver delivered it; empty otherwise.
    const std::string& text() const { return text_; }

private:
    void readText(SQLHSTMT statement, SQLUSMALLINT column, const std::string& sql);

    FieldType type_;
    SQLULEN size_;
    bool null_ = true;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;
};
