/*
 * Turns a caption file's name into its recording date and its video's file name. The date is read
 * as runs of decimal digits at fixed positions and checked against the calendar before it is
 * formatted.
 */
#include "captions/TermFrequencyTable.h"

#include <cstdio>

namespace {

// The number of at most `width` digits at the position; -1 when no digit stands there.
long long NumberAt(const std::string& name, size_t position, size_t width) {
    long long value = -1;
    for (size_t i = position; i < name.size() && i < position + width; ++i) {
        if (name[i] < '0' || name[i] > '9')
            break;
        value = (value < 0 ? 0 : value * 10) + (name[i] - '0');
    }
    return value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, long long month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

} // namespace

std::string TermFrequencyTable::dateFromCaptionName(const std::string& name) {
    const int year = static_cast<int>(NumberAt(name, 0, 4));
    const long long month = NumberAt(name, 5, 7);
    const long long day = NumberAt(name, 8, 10);
    // The month is range-checked before DaysInMonth indexes its table. For example,
    // "2006-01-15_ch18-30.cc" gives 2006, 1 (the run stops at "-") and 15, so the date is
    // "01/15/2006"; "2100-02-29" is rejected because 2100 is not a leap year.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return "";
    char text[48];
    std::snprintf(text, sizeof text, "%02lld/%02lld/%04d", month, day, year);
    return text;
}

std::string TermFrequencyTable::videoNameFromCaptionName(const std::string& name) {
    // When the name has no ".", find returns npos and substr keeps the whole name.
    return name.substr(0, name.find('.')) + ".mpg";
}
