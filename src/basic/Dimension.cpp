#include "basic/Dimension.h"

#include "basic/NumberText.h"
#include "basic/ReadFailure.h"
#include "basic/TextTokens.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

namespace {

// The bin iterator gives up beyond this many cells in all, so no dimension needs more bins.
const int kMaxBinCount = 100000;

bool startsWithInteger(std::string_view token) {
    const size_t digit = token[0] == '+' || token[0] == '-' ? 1 : 0;
    return digit < token.size() && token[digit] >= '0' && token[digit] <= '9';
}

} // namespace

Dimension::Dimension(int type) : type_(type) {
    // Every dimension has boundaries from the start, so binIndex never reads absent ones.
    setBinCount(5);
}

double Dimension::normalizeCell(const ItemCell&) {
    return 0.0;
}

double Dimension::normalizeText(std::string_view) {
    return 0.0;
}

double Dimension::parse(std::string_view) {
    return 0.0;
}

void Dimension::normalizeValue(double, double*, double*, double*) {}

void Dimension::normalizeRow(const ItemCell*, double*, double*, double*) {}

void Dimension::labels(std::vector<std::string>& texts, std::vector<double>& positions) {
    texts.clear();
    positions.clear();
}

void Dimension::write(std::ostream& out) const {
    if (minText_.empty() && maxText_.empty())
        out << "*\n"; // a blank range line would not read back
    else
        out << minText_ << ' ' << maxText_ << ' ' << FormatInt(binCount_) << '\n';
}

bool Dimension::read(std::istream&) {
    return true;
}

void Dimension::valueCounts(std::vector<std::string>& values, std::vector<int>& counts) const {
    values.clear();
    counts.clear();
}

void Dimension::setValueCounts(std::vector<std::string>, std::vector<int>) {}

void Dimension::extendRange(std::string_view) {}

int Dimension::binIndex(double t) const {
    if (std::isnan(t))
        return 0;
    // The inner boundaries ascend, so the first one above t is where a scan would stop.
    const auto inner = boundaries_.begin() + 1;
    const auto above = std::upper_bound(inner, inner + (binCount_ - 1), t);
    return static_cast<int>(above - boundaries_.begin()) - 1;
}

void Dimension::setBinCount(int n) {
    if (n < 1)
        n = 1;
    binCount_ = n;
    boundaries_.assign(n + 1, 0.0);
    boundaries_[0] = margin_;
    const double step = (1.0 - 2.0 * margin_) / n;
    for (int i = 1; i < n; ++i)
        boundaries_[i] = boundaries_[i - 1] + step;
    boundaries_[n] = 1.0;
    boundaries_[0] = 0.0;
}

void Dimension::setName(std::string_view text) {
    // A unit "(...)" behind the name is dropped; a text that is all unit stays the name, so
    // that no dimension goes without one (an empty name line would not read back).
    const std::string_view name = text.substr(0, text.find('('));
    name_ = std::string(name.empty() ? text : name);
}

void Dimension::widenRange() {
    const double widening = margin_ * (max_ - min_);
    min_ -= widening;
    max_ += widening;
}

bool Dimension::parseRangeLine(std::istream& in, RangeLine& range) {
    std::string line;
    if (!ReadNonBlankLine(in, line)) {
        ReportReadFailure(CurrentLine(in), "the file ends before a range line");
        return false;
    }
    const auto tokens = SplitTokens(line, kBlankSeparators);
    range.unknown = tokens[0] == "*";
    if (range.unknown)
        return true;
    if (tokens.size() < 3 || !startsWithInteger(tokens[2])) {
        ReportReadFailure(LastLineRead(in),
                          QuotedForMessage(line) + " is not a range line \"minimum maximum bins\"");
        return false;
    }
    range.minText = std::string(tokens[0]);
    range.maxText = std::string(tokens[1]);
    range.binCount = ParseLeadingInt(tokens[2]);
    // A count beyond any display's use would only exhaust memory (or overflow the count).
    if (range.binCount > kMaxBinCount) {
        ReportReadFailure(LastLineRead(in), "the bin count " + std::string(tokens[2]) +
                                                " is more than " + std::to_string(kMaxBinCount));
        return false;
    }
    return true;
}
