#pragma once

#include <cstddef>
#include <string_view>

// Reads whitespace-separated numbers from a file's text the way the side files are written:
// in the "C" locale whatever the process locale, and strictly (a number must end at white
// space or at the end), so that a malformed or truncated file is noticed instead of misread.
// Each number is read as ReadPlainNumber of basic/NumberText.h reads it.
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    bool readInt(int& value);
    bool readDouble(double& value);
    // Skips up to and including the next line end, or to the end of the text.
    void skipLine();
    void skipSpace();
    // True when nothing but white space is left.
    bool atEnd() {
        skipSpace();
        return position_ == text_.size();
    }

private:
    const char* begin() const { return text_.data() + position_; }
    const char* end() const { return text_.data() + text_.size(); }
    // Leaves the position after a number only when the number ends a token.
    bool finishToken(const char* numberEnd);
    template <class Number> bool readNumber(Number& value);

    std::string_view text_;
    std::size_t position_ = 0;
};
