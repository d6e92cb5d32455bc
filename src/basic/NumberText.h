#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// One number in a text, read or written in the "C" locale whatever the process locale is:
// these helpers never consult a locale. NumberScanner (basic/NumberScanner.h) reads a file's
// text of many numbers with the same rules.

// The number at the start of [first, last) as from_chars reads it, after the one leading '+'
// that the C readers take and from_chars does not ("+-5" is no number).
template <class Number>
std::from_chars_result ReadPlainNumber(const char* first, const char* last, Number& value) {
    if (last - first > 1 && first[0] == '+' && first[1] != '-')
        ++first;
    return std::from_chars(first, last, value);
}

// The leading number of a text, as atof reads it in the "C" locale: leading blanks and a
// '+' are skipped; 0 when the text does not begin with a number.
double ParseLeadingDouble(std::string_view text);

// The leading decimal integer of a text, as atoi reads it; 0 when there is none. Values
// beyond the range of int are clamped to it.
int ParseLeadingInt(std::string_view text);

// True when the whole text is one number (an optional '+' or '-', then a decimal or
// scientific number, "inf" or "nan"); the value goes to out.
bool ParseWholeDouble(std::string_view text, double& out);

// A double as the standard stream writes it by default (six significant digits: 0, 1, 2.5).
std::string FormatNumber(double value);

std::string FormatInt(long long value);
void AppendInt(std::string& out, std::int64_t value);
// Six digits after the point, as "%f" writes them in the "C" locale.
void AppendFixed(std::string& out, double value);
