#pragma once

#include "basic/ItemCell.h"

#include <cassert>
#include <cmath>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// One data column: its kind, name, column index, value range, bins and labels. Every
// consumer turns a stored cell, a value text or a number into a value in [0,1] through it.
class Dimension {
public:
    // Kind codes (4 is not used).
    enum Type { NumericType = 1, NominalType = 2, DateType = 3, BinaryType = 5 };

    Dimension(const Dimension&) = delete;
    Dimension& operator=(const Dimension&) = delete;
    virtual ~Dimension() = default;

    virtual double normalizeCell(const ItemCell& cell);
    virtual double normalizeText(std::string_view text);
    // The raw number of a value text.
    virtual double parse(std::string_view text);
    // outLow and outHigh are a low and a high value beside the value, for three-column
    // records; no kind writes them, so callers find them as they left them.
    virtual void normalizeValue(double v, double* out, double* outLow, double* outHigh);
    virtual void normalizeRow(const ItemCell* row, double* out, double* outLow, double* outHigh);
    // Axis labels: label 0 at the minimum end, label 1 at the maximum end, then inner ones.
    virtual void labels(std::vector<std::string>& texts, std::vector<double>& positions);
    // Writes the range line: min text, max text, bin count ("*" when no range is known).
    virtual void write(std::ostream& out) const;
    // Reads the range line; false when the stream holds none.
    virtual bool read(std::istream& in);
    virtual void valueCounts(std::vector<std::string>& values, std::vector<int>& counts) const;
    virtual void setValueCounts(std::vector<std::string> values, std::vector<int> counts);
    // Widens the range by a value seen in the data.
    virtual void extendRange(std::string_view text);

    // The range [min, max] mapped to [0,1], clamped; with min == max, 1 for min and 0 for
    // anything else. A NaN (value or result) normalizes to 0. Inline: a scan of a million
    // rows calls it for every number.
    double normalize(double v) const {
        if (min_ == max_)
            return v == min_ ? 1.0 : 0.0;
        const double span = max_ - min_;
        // A range wider than the largest double (-1e308 to 1e308) is measured in halves, in
        // which neither its span nor a value's distance from its minimum overflows.
        const double t = max_ > min_ && std::isinf(span)
                             ? (v / 2 - min_ / 2) / (max_ / 2 - min_ / 2)
                             : (v - min_) / span;
        if (!(t > 0.0)) // below 0, or NaN
            return 0.0;
        return t > 1.0 ? 1.0 : t;
    }
    // The normalized cell of this dimension's column in an item-table row.
    double normalizeRowValue(const ItemCell* row) {
        assert(id_ >= 0);
        return normalizeCell(row[id_]);
    }
    // The bin of a normalized value: the smallest i in 1 .. binCount - 1 with t < b[i], minus
    // one, else the last bin. NaN falls in bin 0. A binary search: log(binCount) steps.
    int binIndex(double t) const;
    int binOfRow(const ItemCell* row) { return binIndex(normalizeRowValue(row)); }
    int binOfText(std::string_view text) { return binIndex(normalizeText(text)); }
    int binOfValue(double v) const { return binIndex(normalize(v)); }

    // Counts below 1 become 1. Boundaries are running sums of the step, as the stored files
    // and the bin displays expect (for 5 bins the third is 0.6000000000000001).
    void setBinCount(int n);
    int binCount() const { return binCount_; }
    const std::vector<double>& binBoundaries() const { return boundaries_; }

    // Keeps the text before its first '('.
    void setName(std::string_view text);
    const std::string& name() const { return name_; }
    void setId(int id) { id_ = id; }
    int id() const { return id_; }
    bool hasId() const { return id_ >= 0; }
    int type() const { return type_; }

    double min() const { return min_; }
    double max() const { return max_; }
    const std::string& minText() const { return minText_; }
    const std::string& maxText() const { return maxText_; }
    const std::string& minLabel() const { return minLabel_; }
    const std::string& maxLabel() const { return maxLabel_; }

    double margin() const { return margin_; }
    void setMargin(double margin) { margin_ = margin; }
    // Moves min down and max up by margin x (max - min) each.
    void widenRange();

    bool rangeUnknown() const { return rangeUnknown_; }
    void setRangeUnknown(bool unknown) { rangeUnknown_ = unknown; }

protected:
    explicit Dimension(int type);

    // Reads a numeric or date range line: "*" (range unknown, 5 bins), or a minimum and a
    // maximum text, which go to setRange, and a bin count. False when the stream holds no
    // line, or the line lacks a token (a short line would take its missing tokens from the
    // lines below it and misread the rest of the file), or the bin count is no integer or
    // above 100000.
    template <class SetRange> bool readRangeLine(std::istream& in, SetRange setRange) {
        RangeLine range;
        if (!parseRangeLine(in, range))
            return false;
        rangeUnknown_ = range.unknown;
        if (!range.unknown)
            setRange(range.minText, range.maxText);
        setBinCount(range.unknown ? 5 : range.binCount);
        return true;
    }

    int type_;
    double min_ = 0.0;
    double max_ = 0.0;
    std::string name_;
    int binCount_ = 0;
    int id_ = -1;
    double margin_ = 0.0;
    std::string maxText_, minText_;
    std::string maxLabel_, minLabel_;
    bool rangeUnknown_ = false;
    std::vector<double> boundaries_;

private:
    struct RangeLine {
        bool unknown = true;
        std::string minText, maxText;
        int binCount = 5;
    };
    static bool parseRangeLine(std::istream& in, RangeLine& range);
};
