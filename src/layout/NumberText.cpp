/*
 * Reads whitespace-separated ints and doubles from a text view with std::from_chars, and appends
 * ints and six-decimal fixed doubles to a string with std::to_chars. readNumber skips space and at
 * most one plus sign, parses, and accepts the number only when finishToken finds it ends at the
 * text's end or at a space; only then does the position move past it.
 */
#include "layout/NumberText.h"

#include <charconv>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// from_chars takes no plus sign; the C readers these files were made for do.
const char* SkipPlusSign(const char* first, const char* last) {
    // A lone "+", or "+" before another sign, is left in place, so from_chars fails on the token.
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-' && first[1] != '+')
        return first + 1;
    return first;
}

} // namespace

void NumberScanner::skipSpace() {
    while (position_ < text_.size() && IsSpace(text_[position_]))
        ++position_;
}

void NumberScanner::skipLine() {
    std::size_t lineEnd = text_.find('\n', position_);
    // A last line with no newline moves the position to the end of the text.
    position_ = lineEnd == std::string_view::npos ? text_.size() : lineEnd + 1;
}

bool NumberScanner::finishToken(const char* numberEnd) {
    // "12abc" is rejected; the position then stays just after the space skipped before the token.
    if (numberEnd != end() && !IsSpace(*numberEnd))
        return false;
    position_ = static_cast<std::size_t>(numberEnd - text_.data());
    return true;
}

template <class Number> bool NumberScanner::readNumber(Number& value) {
    skipSpace();
    const char* first = SkipPlusSign(begin(), end());
    Number parsed{};
    auto [numberEnd, error] = std::from_chars(first, end(), parsed);
    // A range error fails like a syntax error, and value keeps its old content on either.
    if (error != std::errc() || !finishToken(numberEnd))
        return false;
    value = parsed;
    return true;
}

bool NumberScanner::readInt(int& value) {
    return readNumber(value);
}

bool NumberScanner::readDouble(double& value) {
    return readNumber(value);
}

void AppendInt(std::string& out, std::int64_t value) {
    // 24 characters hold the longest int64, the 20 of its most negative value.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendFixed(std::string& out, double value) {
    // Room for the largest double written in full (309 digits) and the six decimals.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}
