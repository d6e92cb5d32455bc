#pragma once

#include "database/OdbcCall.h"

#include <string>
#include <vector>

enum class ParameterType { None, Int, Long, Float, Double, Text };

// The values of one statement parameter for a number of rows, in one array bound to the
// statement (column-wise binding), so that many rows can be sent with one execution.
class BoundParameter {
public:
    explicit BoundParameter(int rows);

    ParameterType type() const { return type_; }
    // Changes the type; the values held so far are dropped.
    void setType(ParameterType type);
    // The value of one row: size bytes of the type's C representation, or of the text.
    void store(int row, const void* data, size_t size);
    void copyRow(int from, int to);
    // Binds the array as parameter number (from 1) unless it is bound as it stands.
    void bind(SQLHSTMT statement, SQLUSMALLINT number, const std::string& sql);

private:
    void widen(size_t width);

    int rows_;
    ParameterType type_ = ParameterType::None;
    size_t width_ = 0; // bytes per row
    std::vector<char> values_;
    std::vector<SQLLEN> lengths_;
    bool bound_ = false;
};
