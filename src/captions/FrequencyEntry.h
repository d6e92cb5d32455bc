#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One line of a word-frequency log or of the total frequency log: the term's type, its count
// and the term itself, the rest of the line (it may hold blanks).
struct FrequencyEntry {
    int type = 0;
    int64_t count = 0;
    std::string term;
};

// Reads "type count term": two decimal integers, each followed by blanks or tabs, then a
// term that is not empty. False for any other line. Numbers are read in the "C" locale.
bool ParseFrequencyEntry(std::string_view line, FrequencyEntry& entry);

// The line of an entry without its line end: type, a blank, the count, a blank, the term.
// The count is written whole, so that ParseFrequencyEntry reads it back.
std::string FormatFrequencyEntry(const FrequencyEntry& entry);

// A line that holds only blanks and tabs.
bool IsBlankLine(std::string_view line);
