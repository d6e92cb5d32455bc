#include "layout/FlatMatrixFile.h"

#include "basic/NumberScanner.h"
#include "layout/TextFile.h"

#include <cmath>
#include <cstdint>

FlatMatrixFile::FlatMatrixFile(const std::string& path) : path_(path) {
    std::string text;
    ok_ = ReadTextFile(path, text) && parse(text);
    if (!ok_) {
        // Nothing half-read stays visible through the accessors.
        features_ = items_ = 0;
        minima_.clear();
        maxima_.clear();
        scales_.clear();
        values_.clear();
    }
}

namespace {

// Whether a text of `size` bytes can hold what the header announces: a name line and a range
// line of three numbers per feature, then the values, each at least a character and a
// separator.
bool countsFit(std::size_t size, int features, int items) {
    const long double words = 1.0L * features + 3.0L * features + 1.0L * features * items;
    return 2.0L * words - 1 <= static_cast<long double>(size);
}

} // namespace

bool FlatMatrixFile::parse(const std::string& text) {
    NumberScanner in(text);
    if (!in.readInt(features_) || !in.readInt(items_) || features_ < 1 || items_ < 1 ||
        !countsFit(text.size(), features_, items_))
        return false;
    in.skipSpace();
    for (int j = 0; j < features_; ++j)
        in.skipLine();
    for (int j = 0; j < features_; ++j) {
        double low = 0.0, high = 0.0;
        int bins = 0;
        if (!in.readDouble(low) || !in.readDouble(high) || !in.readInt(bins))
            return false;
        minima_.push_back(low);
        maxima_.push_back(high);
        scales_.push_back(std::fabs(high - low) > 1e-9 ? 1.0 / (high - low) : 1.0);
    }
    // Grown as values arrive, so a count that the file does not back allocates nothing.
    std::int64_t valueCount = static_cast<std::int64_t>(features_) * items_;
    for (std::int64_t k = 0; k < valueCount; ++k) {
        double value = 0.0;
        if (!in.readDouble(value))
            return false;
        values_.push_back(value);
    }
    return true;
}

void FlatMatrixFile::print(std::ostream& out) const {
    auto printRow = [&out](const double* values, int count) {
        for (int j = 0; j < count; ++j)
            out << values[j] << ' ';
        out << '\n';
    };
    printRow(minima_.data(), features_);
    printRow(maxima_.data(), features_);
    for (int i = 0; i < items_; ++i)
        printRow(row(i), features_);
}
