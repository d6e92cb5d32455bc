#pragma once

#include <iostream>
#include <string>
#include <vector>

// A flat dataset file without item names read into a matrix: the header "D N", D name lines,
// one range line "minimum maximum bins" per feature, then N rows of D values kept as read.
// ok() is false when the file does not open, a count is not positive, or the file is
// malformed or ends early.
class FlatMatrixFile {
public:
    explicit FlatMatrixFile(const std::string& path);

    const std::string& path() const { return path_; }
    int featureCount() const { return features_; }
    int itemCount() const { return items_; }
    bool ok() const { return ok_; }
    // Row i holds the D values of item i.
    const double* row(int i) const { return &values_[static_cast<std::size_t>(i) * features_]; }
    double minimum(int feature) const { return minima_[feature]; }
    double maximum(int feature) const { return maxima_[feature]; }
    // 1 / (maximum - minimum), or 1 for a feature without a range.
    double scale(int feature) const { return scales_[feature]; }

    void print(std::ostream& out = std::cout) const;

private:
    bool parse(const std::string& text);

    std::string path_;
    int features_ = 0;
    int items_ = 0;
    std::vector<double> minima_;
    std::vector<double> maxima_;
    std::vector<double> scales_;
    std::vector<double> values_;
    bool ok_ = false;
};
