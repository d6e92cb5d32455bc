#pragma once

#include <iostream>
#include <string>
#include <vector>

// The dimension distance file (.cov): "n centre" (the object count and the most central
// object, which is not used here), then the upper triangle with its diagonal row by row,
// each value stored at [i][j] and [j][i]. Numbers are read in the "C" locale. ok() is false
// when the file does not open, n is not positive, or the file is malformed (a value that is
// not a finite number, say) or ends early; the matrix is then empty.
class DistanceMatrixFile {
public:
    explicit DistanceMatrixFile(const std::string& path);
    // The matrix of a .cov file's text, read already; its path is empty.
    static DistanceMatrixFile fromText(const std::string& text);

    const std::string& path() const { return path_; }
    int count() const { return count_; }
    bool ok() const { return ok_; }
    double at(int i, int j) const { return matrix_[index(i, j)]; }
    // Row-major, count() x count().
    const std::vector<double>& matrix() const { return matrix_; }
    // Hands the matrix over, leaving this one empty: the matrix of many dimensions is large.
    std::vector<double> takeMatrix();

    // Every value of a row back to back, a line end after each row.
    void print(std::ostream& out = std::cout) const;

private:
    DistanceMatrixFile() = default;
    void load(const std::string& text);
    bool parse(const std::string& text);
    std::size_t index(int i, int j) const {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(count_) +
               static_cast<std::size_t>(j);
    }

    std::string path_;
    int count_ = 0;
    std::vector<double> matrix_;
    bool ok_ = false;
};
