#pragma once

#include "basic/Dimension.h"

#include <string>

// A date value of the item table, parsed once: date cells point to it.
struct DateText {
    std::string text;
    long day = 0; // calendar day number, see DateDimension::parseDay
    bool valid = false;
};

// A date column (type 3), measured in whole calendar days after its minimum date. The
// numeric range is min 0 and max the days from the minimum to the maximum date. Day counts
// come from the calendar dates alone, so a span across a daylight-saving change keeps its
// full days.
//
// Defined results where the division has no meaning:
// - min date == max date: a date normalizes as Dimension::normalize does for min == max
//   (1 on that day, 0 on any other);
// - a text that the date parser cannot read normalizes to 0, parses to 0 days and widens no
//   range.
class DateDimension : public Dimension {
public:
    DateDimension();

    double normalizeCell(const ItemCell& cell) override;
    // (days - min) / (max - min), not clamped: earlier dates fall below 0, later above 1.
    double normalizeText(std::string_view text) override;
    // Whole days from the minimum date to the text's date.
    double parse(std::string_view text) override;
    // As normalize and normalizeRowValue give it: three-column records carry the same value
    // as one-column records.
    void normalizeValue(double v, double* out, double* outLow, double* outHigh) override;
    void normalizeRow(const ItemCell* row, double* out, double* outLow, double* outHigh) override;
    // The min and max texts at 0 and 1, then one date per inner bin boundary, at that
    // boundary, written "%m/%d/%Y".
    void labels(std::vector<std::string>& texts, std::vector<double>& positions) override;
    // "*" (range unknown, 5 bins) or: min date, max date, bin count.
    bool read(std::istream& in) override;
    void extendRange(std::string_view text) override;

    // Widens the date range by a day already parsed from text. The first date learnt sets
    // both ends.
    void extendRangeByDay(long day, std::string_view text);
    void setMinDate(std::string_view text);
    void setMaxDate(std::string_view text);
    double normalizeDay(long day) const;

    long minDay() const { return minDay_; }
    long maxDay() const { return maxDay_; }

    // The calendar day number (days since 1970-01-01) of a date text: "m/d/yyyy" directly, any
    // other text by the toolkit's free-form date parser; false when it reads no date.
    static bool parseDay(std::string_view text, long& day);
    // A day number as "%m/%d/%Y", which parseDay reads back.
    static std::string formatDay(long day);

private:
    // Sets one end of the range; a text that reads as no date keeps that end's day.
    void setEnd(std::string_view text, std::string& endText, long& endDay);
    void updateSpan();

    long minDay_;
    long maxDay_;
    bool hasDates_ = false; // a range line or the data gave a date
};
