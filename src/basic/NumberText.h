#pragma once

#include <string>
#include <string_view>

// Numbers in dataset files are read and written in the "C" locale, whatever the process
// locale is: these helpers never consult a locale.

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
