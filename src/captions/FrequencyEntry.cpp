/*
 * Reads and writes the "type count term" lines of the frequency logs. The two integers are taken
 * with from_chars after skipping blanks, and the rest of the line becomes the term.
 */
#include "captions/FrequencyEntry.h"

#include "basic/NumberText.h"

#include <charconv>

namespace {

constexpr std::string_view kBlanks = " \t";

void SkipBlanks(std::string_view& text) {
    const size_t start = text.find_first_not_of(kBlanks);
    text.remove_prefix(start == std::string_view::npos ? text.size() : start);
}

// A leading integer that blanks or tabs end; the text is left after the blanks.
template <class Integer> bool TakeInteger(std::string_view& text, Integer& value) {
    SkipBlanks(text);
    const char* last = text.data() + text.size();
    // from_chars fails on a leading "+" or on a value out of the type's range. The number must
    // also be followed by a blank or tab, so "5 12" with no term fails at the count.
    auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end == last || (*end != ' ' && *end != '\t'))
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    SkipBlanks(text);
    return true;
}

} // namespace

bool ParseFrequencyEntry(std::string_view line, FrequencyEntry& entry) {
    // Parsing into a local leaves entry unchanged on failure. For example, "3 12 new york" gives
    // 3, 12 and "new york".
    FrequencyEntry parsed;
    if (!TakeInteger(line, parsed.type) || !TakeInteger(line, parsed.count) || line.empty())
        return false;
    parsed.term = std::string(line);
    entry = std::move(parsed);
    return true;
}

std::string FormatFrequencyEntry(const FrequencyEntry& entry) {
    return FormatInt(entry.type) + " " + FormatInt(entry.count) + " " + entry.term;
}

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(kBlanks) == std::string_view::npos;
}
