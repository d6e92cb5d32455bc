#include "basic/NumberText.h"

#include <charconv>
#include <climits>

namespace {

std::string_view skipBlanksAndPlus(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    text.remove_prefix(i);
    // from_chars takes a '-' but no '+'; a '+' before another sign is no number.
    if (!text.empty() && text[0] == '+' && (text.size() == 1 || text[1] != '-'))
        text.remove_prefix(1);
    return text;
}

} // namespace

double ParseLeadingDouble(std::string_view text) {
    text = skipBlanksAndPlus(text);
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0;
}

int ParseLeadingInt(std::string_view text) {
    text = skipBlanksAndPlus(text);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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

bool ParseWholeDouble(std::string_view text, double& out) {
    const bool plus = !text.empty() && text[0] == '+';
    if (plus)
        text.remove_prefix(1);
    // One sign at most: from_chars would take the '-' of "+-5".
    if (text.empty() || text[0] == '+' || (plus && text[0] == '-'))
        return false;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, out);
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
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}
