#pragma once

#include <cstdio>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Separator sets of the dataset files. Every set holds '\r', so files written on Windows
// read as they do elsewhere.
inline constexpr std::string_view kBlankSeparators = " \t\n\r\v\f";
// The header line and the nominal category lines also separate by commas.
inline constexpr std::string_view kListSeparators = ", \t\n\r\v\f";

// Whether the character is one of kBlankSeparators, for the readers of large files.
inline bool IsBlankSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The UTF-8 byte-order mark that Windows editors put at the start of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without a byte-order mark at its start.
std::string_view WithoutByteOrderMark(std::string_view text);
// Drops a byte-order mark at the start of a file's whole text.
void EraseByteOrderMark(std::string& text);

// Skip a byte-order mark at the start of a seekable file opened for reading; a file that is
// read from elsewhere or begins otherwise is left where it was.
void SkipByteOrderMark(std::istream& in);
void SkipByteOrderMark(FILE* file);

// The tokens of a text, split at runs of the given separators. The views point into text.
std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators);

// Reads the next line that holds a token; false at the end of the stream. The line keeps
// what getline gives (a trailing '\r' included).
bool ReadNonBlankLine(std::istream& in, std::string& line);
