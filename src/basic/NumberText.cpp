/*
 * Wraps ReadPlainNumber and to_chars to read one number from a text or write one without
 * consulting a locale; the leading readers fall back to 0 where no number begins the text.
 */
#include "basic/NumberText.h"

#include "basic/TextTokens.h"

#include <climits>

namespace {

std::string_view WithoutLeadingBlanks(std::string_view text) {
    const size_t start = text.find_first_not_of(kBlankSeparators);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

} // namespace

// Only the number's prefix is read: "12abc" gives 12, "abc" gives 0.
double ParseLeadingDouble(std::string_view text) {
    text = WithoutLeadingBlanks(text);
    double value = 0.0;
    const auto [end, error] = ReadPlainNumber(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0;
}

int ParseLeadingInt(std::string_view text) {
    text = WithoutLeadingBlanks(text);
    // Read wide as long long so that values just beyond int, such as "3000000000", are clamped to
    // INT_MAX below instead of failing; only what overflows long long too comes back out of range,
    // and then the sign picks the bound.
    long long value = 0;
    const auto [end, error] = ReadPlainNumber(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        return !text.empty() && text[0] == '-' ? INT_MIN : INT_MAX;
    if (error != std::errc())
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Unlike the leading readers, no blanks are skipped and the number must end at the text's end, so
// " 3" and "3 " are both false.
bool ParseWholeDouble(std::string_view text, double& out) {
    const char* last = text.data() + text.size();
    const auto [end, error] = ReadPlainNumber(text.data(), last, out);
    return error == std::errc() && end == last;
}

std::string FormatNumber(double value) {
    char buffer[64];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    (void)error; // 64 characters hold every double in this format
    return std::string(buffer, end);
}

std::string FormatInt(long long value) {
    std::string text;
    AppendInt(text, value);
    return text;
}

void AppendInt(std::string& out, std::int64_t value) {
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
