#include "basic/NaturalOrder.h"

#include <cstddef>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the digit run that starts at `at`.
std::size_t DigitsEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

std::size_t SkipZeros(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == '0')
        ++at;
    return at;
}

} // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    // Fewer leading zeros minus more, at the first number where they differ.
    std::ptrdiff_t zerosFirstDiffering = 0;
    while (i < a.size() && j < b.size()) {
        if (!IsDigit(a[i]) || !IsDigit(b[j])) {
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
            continue;
        }
        // Two numbers: the one with more significant digits is larger; of as many, the first
        // digit that differs decides.
        const std::size_t valueA = SkipZeros(a, i), valueB = SkipZeros(b, j);
        const std::size_t endA = DigitsEnd(a, valueA), endB = DigitsEnd(b, valueB);
        if (endA - valueA != endB - valueB)
            return endA - valueA < endB - valueB;
        const int digits = a.substr(valueA, endA - valueA).compare(b.substr(valueB, endB - valueB));
        if (digits != 0)
            return digits < 0;
        if (zerosFirstDiffering == 0)
            zerosFirstDiffering =
                static_cast<std::ptrdiff_t>(valueA - i) - static_cast<std::ptrdiff_t>(valueB - j);
        i = endA;
        j = endB;
    }
    if (i < a.size() || j < b.size())
        return j < b.size() && i == a.size();
    return zerosFirstDiffering < 0;
}
