/*
 * Keeps one position in the text: a read skips blanks, parses there and moves past the number only
 * when it fills the whole token.
 */
#include "basic/NumberScanner.h"

#include "basic/NumberText.h"
#include "basic/TextTokens.h"

void NumberScanner::skipSpace() {
    while (position_ < text_.size() && IsBlankSeparator(text_[position_]))
        ++position_;
}

void NumberScanner::skipLine() {
    std::size_t lineEnd = text_.find('\n', position_);
    position_ = lineEnd == std::string_view::npos ? text_.size() : lineEnd + 1;
}

bool NumberScanner::finishToken(const char* numberEnd) {
    if (numberEnd != end() && !IsBlankSeparator(*numberEnd))
        return false;
    position_ = static_cast<std::size_t>(numberEnd - text_.data());
    return true;
}

// The number goes to a temporary first, so on failure value is untouched and the position stays at
// the token's first character; readInt on "3.5" stops at '.', which is no blank, and fails.
template <class Number> bool NumberScanner::readNumber(Number& value) {
    skipSpace();
    Number parsed{};
    auto [numberEnd, error] = ReadPlainNumber(begin(), end(), parsed);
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
