/*
 * Numeric and binary dimensions, keeping min and max both as numbers and as the texts they came
 * from. A range line sets them through setMin and setMax, values widen them through extendRange,
 * and cells and texts are then passed to normalize by value. Binary dimensions fix the range at
 * 0..1 and ignore every call that would change it.
 */
#include "basic/NumericDimension.h"

#include "basic/NumberText.h"

#include <cmath>
#include <istream>
#include <limits>

NumericDimension::NumericDimension() : NumericDimension(NumericType) {}

NumericDimension::NumericDimension(int type) : Dimension(type) {
    min_ = std::numeric_limits<double>::max();
    max_ = -std::numeric_limits<double>::max();
}

double NumericDimension::normalizeText(std::string_view text) {
    return normalize(ParseLeadingDouble(text));
}

double NumericDimension::parse(std::string_view text) {
    return ParseLeadingDouble(text);
}

void NumericDimension::normalizeValue(double v, double* out, double*, double*) {
    *out = normalize(v);
}

void NumericDimension::normalizeRow(const ItemCell* row, double* out, double*, double*) {
    *out = normalizeCell(row[id_]);
}

// Positions come from reparsing the label texts, so a label that does not begin with a number sits
// where the value 0 normalizes.
void NumericDimension::labels(std::vector<std::string>& texts, std::vector<double>& positions) {
    texts = {minLabel_, maxLabel_};
    positions = {normalizeText(minLabel_), normalizeText(maxLabel_)};
}

bool NumericDimension::read(std::istream& in) {
    return readRangeLine(in, [this](const std::string& low, const std::string& high) {
        setMin(low);
        setMax(high);
    });
}

void NumericDimension::extendRange(std::string_view text) {
    extendRangeByValue(ParseLeadingDouble(text), text);
}

void NumericDimension::extendRangeByValue(double v, std::string_view text) {
    if (!std::isfinite(v))
        return;
    // Two separate tests, not an else: on the fresh range (min the largest double, max its
    // negative) the first value, say 3, sets both ends.
    if (v > max_) {
        max_ = v;
        maxText_ = std::string(text);
    }
    if (!(v >= min_)) {
        min_ = v;
        minText_ = std::string(text);
    }
}

void NumericDimension::setMax(std::string_view text) {
    maxText_ = maxLabel_ = std::string(text);
    max_ = ParseLeadingDouble(text);
}

void NumericDimension::setMin(std::string_view text) {
    minText_ = minLabel_ = std::string(text);
    min_ = ParseLeadingDouble(text);
}

BinaryDimension::BinaryDimension() : NumericDimension(BinaryType) {
    min_ = 0.0;
    max_ = 1.0;
    maxText_ = maxLabel_ = "1";
    minText_ = minLabel_ = "0";
    setBinCount(2);
}

double BinaryDimension::normalizeCell(const ItemCell& cell) {
    return normalize(cell.number > 0.5 ? 1.0 : 0.0);
}

double BinaryDimension::normalizeText(std::string_view text) {
    return normalize(parse(text));
}

double BinaryDimension::parse(std::string_view text) {
    return ParseLeadingDouble(text) > 0.5 ? 1.0 : 0.0;
}

// The line is consumed so the next dimension's line follows, but its contents are ignored; the
// range stays the 0..1 the constructor set.
bool BinaryDimension::read(std::istream& in) {
    std::string line;
    if (!std::getline(in, line))
        return false;
    rangeUnknown_ = true;
    setBinCount(2);
    return true;
}
