/*
 * Checks SQL names with plain ASCII comparisons only, so results never depend on the locale. Any
 * byte outside ASCII, such as part of a UTF-8 letter, fails the identifier test and is left
 * unchanged by the lowering.
 */
#include "database/SqlIdentifier.h"

namespace {

// Plain ASCII tests: the C library's character classes follow the locale.
bool IsLetterOrUnderscore(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool IsSafeSqlIdentifier(const std::string& name) {
    if (name.empty() || !IsLetterOrUnderscore(name[0]))
        return false;
    for (char c : name)
        if (!IsLetterOrUnderscore(c) && !IsDigit(c))
            return false;
    return true;
}

std::string LowerCaseAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
