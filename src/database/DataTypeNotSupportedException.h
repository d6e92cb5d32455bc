#pragma once

#include <exception>
#include <string>

// Thrown while a select describes its columns when one of them has a type that no
// FieldHolder can carry; the select then yields no result set. Never leaves the layer.
class DataTypeNotSupportedException : public std::exception {
public:
    explicit DataTypeNotSupportedException(std::string text = {}) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};
