/*
 * Holds a date dimension as whole days counted from 1970-01-01 in the proleptic Gregorian
 * calendar. Each text is parsed first as m/d/yyyy and otherwise by wxWidgets, and the range is
 * kept as the earliest and latest day together with the texts they came from. Values are offsets
 * in days from the earliest day, so min_ stays 0 and max_ is the span, and normalizing divides an
 * offset by that span. Labels are formatted back from days as mm/dd/yyyy.
 */
#include "basic/DateDimension.h"

#include <wx/datetime.h>

#include <cstddef>
#include <cstdio>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
long daysFromCivil(long year, unsigned month, unsigned day) {
    // January and February count as the last months of the previous year, so a leap day falls at a
    // year's end.
    year -= month <= 2;
    // Floor division by 400 for negative years too; each 400-year era has 146097 days.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long>(dayOfEra) - 719468;
}

// The inverse of daysFromCivil; day 0 gives 1970, month 1, day 1.
void civilFromDays(long days, long& year, unsigned& month, unsigned& day) {
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<long>(yearOfEra) + era * 400 + (month <= 2);
}

const long kInitialDay = daysFromCivil(1911, 11, 11);

} // namespace

// Both ends start at kInitialDay with max_ below min_, until setEnd or extendRangeByDay sets the
// span through updateSpan.
DateDimension::DateDimension() : Dimension(DateType), minDay_(kInitialDay), maxDay_(kInitialDay) {
    min_ = 0.0;
    max_ = -1.0;
}

namespace {

bool isLeapYear(long year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned daysInMonth(long year, unsigned month) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads up to `most` digits, at least one, from `at`.
bool readDigits(std::string_view text, std::size_t& at, std::size_t most, long& value) {
    const std::size_t start = at;
    value = 0;
    // Stops after `most` digits, so a three-digit month like "123/" fails at the slash check that
    // follows.
    while (at < text.size() && at - start < most && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    return at > start;
}

// The whole text as "m/d/yyyy" (one or two digits for month and day, four for the year) of
// a real calendar date, the form this program writes; anything else is left to the toolkit.
bool parseMonthDayYear(std::string_view text, long& day) {
    std::size_t at = 0;
    long month, dayOfMonth, year;
    if (!readDigits(text, at, 2, month) || at >= text.size() || text[at++] != '/' ||
        !readDigits(text, at, 2, dayOfMonth) || at >= text.size() || text[at++] != '/')
        return false;
    const std::size_t yearStart = at;
    // Exactly four year digits and nothing after them: "1/2/24" and "1/2/20245" both fail here and
    // go to the toolkit.
    if (!readDigits(text, at, 4, year) || at - yearStart != 4 || at != text.size())
        return false;
    // The month is range-checked first, so daysInMonth never indexes outside its table; 2/29/2023
    // fails because 2023 is not a leap year.
    if (month < 1 || month > 12 || dayOfMonth < 1 ||
        dayOfMonth > daysInMonth(year, static_cast<unsigned>(month)))
        return false;
    day = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(dayOfMonth));
    return true;
}

} // namespace

bool DateDimension::parseDay(std::string_view text, long& day) {
    if (text.empty())
        return false;
    // The toolkit's parser costs microseconds per text, and every item read parses its date.
    if (parseMonthDayYear(text, day))
        return true;
    wxDateTime date;
    const wxString source = wxString::FromUTF8(text.data(), text.size());
    wxString::const_iterator end;
    if (!date.ParseDate(source, &end) || !date.IsValid())
        return false;
    const wxDateTime::Tm tm = date.GetTm();
    // The toolkit's month is zero-based, hence the +1.
    day = daysFromCivil(tm.year, static_cast<unsigned>(tm.mon) + 1, tm.mday);
    return true;
}

std::string DateDimension::formatDay(long day) {
    long year;
    unsigned month, dayOfMonth;
    civilFromDays(day, year, month, dayOfMonth);
    char text[32];
    // Zero-padded, so 7 March 2021 becomes "03/07/2021", which parseMonthDayYear reads back.
    std::snprintf(text, sizeof text, "%02u/%02u/%04ld", month, dayOfMonth, year);
    return text;
}

// With minDay_ 100, maxDay_ 130 and day 115, the offset is 15 and the result is 15 / 30 = 0.5. A
// single-day span goes to the base normalize.
double DateDimension::normalizeDay(long day) const {
    const double days = static_cast<double>(day - minDay_);
    if (min_ == max_)
        return normalize(days);
    return (days - min_) / (max_ - min_);
}

double DateDimension::normalizeCell(const ItemCell& cell) {
    // An invalid date normalizes to 0, the same as the earliest day.
    return cell.date->valid ? normalizeDay(cell.date->day) : 0.0;
}

double DateDimension::normalizeText(std::string_view text) {
    long day;
    return parseDay(text, day) ? normalizeDay(day) : 0.0;
}

double DateDimension::parse(std::string_view text) {
    long day;
    // Returns the offset in days, the unit of min_ and max_; a text that does not parse gives 0.
    return parseDay(text, day) ? static_cast<double>(day - minDay_) : 0.0;
}

void DateDimension::normalizeValue(double v, double* out, double*, double*) {
    *out = normalize(v);
}

void DateDimension::normalizeRow(const ItemCell* row, double* out, double*, double*) {
    *out = normalizeCell(row[id_]);
}

// The two ends come first, at the first and last boundaries, then one label per interior boundary.
// With a span of 30 days, a boundary at 0.5 gives offset 15 and the text of minDay_ + 15.
void DateDimension::labels(std::vector<std::string>& texts, std::vector<double>& positions) {
    const std::vector<double>& bounds = binBoundaries();
    texts = {minText_, maxText_};
    positions = {bounds.front(), bounds.back()};
    for (int i = 2; i <= binCount_; ++i) {
        const long offset = static_cast<long>(min_ + (max_ - min_) * bounds[i - 1]);
        texts.push_back(formatDay(minDay_ + offset));
        positions.push_back(bounds[i - 1]);
    }
}

bool DateDimension::read(std::istream& in) {
    return readRangeLine(in, [this](const std::string& low, const std::string& high) {
        setMinDate(low);
        setMaxDate(high);
    });
}

void DateDimension::extendRange(std::string_view text) {
    long day;
    if (parseDay(text, day))
        extendRangeByDay(day, text);
}

void DateDimension::extendRangeByDay(long day, std::string_view text) {
    // The first date sets both ends whatever they held before; the texts are kept as given, not
    // reformatted.
    if (!hasDates_ || day < minDay_) {
        minDay_ = day;
        minText_ = std::string(text);
    }
    if (!hasDates_ || day > maxDay_) {
        maxDay_ = day;
        maxText_ = std::string(text);
    }
    hasDates_ = true;
    updateSpan();
}

void DateDimension::setMinDate(std::string_view text) {
    setEnd(text, minText_, minDay_);
}

void DateDimension::setMaxDate(std::string_view text) {
    setEnd(text, maxText_, maxDay_);
}

// The text is stored even when it does not parse, and the day then keeps its earlier value.
void DateDimension::setEnd(std::string_view text, std::string& endText, long& endDay) {
    endText = std::string(text);
    long day;
    if (parseDay(text, day)) {
        endDay = day;
        hasDates_ = true;
    }
    updateSpan();
}

// min_ is always 0 because every value is an offset from minDay_.
void DateDimension::updateSpan() {
    min_ = 0.0;
    max_ = static_cast<double>(maxDay_ - minDay_);
}
