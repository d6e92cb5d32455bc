#pragma once

#include "basic/Dimension.h"

// A numeric column (type 1). Until a range line gives the range or values widen it, min is
// the largest double and max its negative, so the first value sets both ends.
class NumericDimension : public Dimension {
public:
    NumericDimension();

    double normalizeCell(const ItemCell& cell) override { return normalize(cell.number); }
    double normalizeText(std::string_view text) override;
    double parse(std::string_view text) override;
    void normalizeValue(double v, double* out, double* outLow, double* outHigh) override;
    void normalizeRow(const ItemCell* row, double* out, double* outLow, double* outHigh) override;
    void labels(std::vector<std::string>& texts, std::vector<double>& positions) override;
    // "*" (range unknown, 5 bins) or: min text, max text, bin count.
    bool read(std::istream& in) override;
    void extendRange(std::string_view text) override;

    // Widens the range by a number already parsed from text. Values that are not finite
    // widen nothing: one NaN or infinity would make every other value normalize to 0.
    virtual void extendRangeByValue(double v, std::string_view text);
    virtual void setMax(std::string_view text);
    virtual void setMin(std::string_view text);

protected:
    explicit NumericDimension(int type);
};

// A numeric kind fixed to the range 0..1 with two bins; a value counts as 1 above 0.5.
class BinaryDimension : public NumericDimension {
public:
    BinaryDimension();

    double normalizeCell(const ItemCell& cell) override;
    double normalizeText(std::string_view text) override;
    double parse(std::string_view text) override;
    // Skips the line whatever it holds; the dimension counts as range unknown.
    bool read(std::istream& in) override;
    void extendRange(std::string_view) override {}
    void extendRangeByValue(double, std::string_view) override {}
    void setMax(std::string_view) override {}
    void setMin(std::string_view) override {}
};
