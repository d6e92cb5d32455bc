#include "layout/DistanceMatrixFile.h"

#include "basic/NumberScanner.h"
#include "layout/TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

DistanceMatrixFile::DistanceMatrixFile(const std::string& path) : path_(path) {
    std::string text;
    if (ReadTextFile(path, text))
        load(text);
}

DistanceMatrixFile DistanceMatrixFile::fromText(const std::string& text) {
    DistanceMatrixFile file;
    file.load(text);
    return file;
}

void DistanceMatrixFile::load(const std::string& text) {
    ok_ = parse(text);
    if (!ok_) {
        count_ = 0;
        matrix_.clear();
    }
}

bool DistanceMatrixFile::parse(const std::string& text) {
    NumberScanner in(text);
    int centre = 0;
    if (!in.readInt(count_) || !in.readInt(centre) || count_ < 1)
        return false;
    // The whole triangle is read before the matrix is made, so a count that the file does
    // not back fails on the missing values instead of allocating n * n doubles.
    std::int64_t n = count_;
    std::vector<double> triangle;
    // Each value takes a character and a blank at least.
    triangle.reserve(static_cast<std::size_t>(
        std::min<std::int64_t>(n * (n + 1) / 2, static_cast<std::int64_t>(text.size() / 2))));
    for (std::int64_t k = 0; k < n * (n + 1) / 2; ++k) {
        double value = 0.0;
        if (!in.readDouble(value) || !std::isfinite(value))
            return false;
        triangle.push_back(value);
    }
    matrix_.assign(static_cast<std::size_t>(n * n), 0.0);
    std::size_t k = 0;
    for (int i = 0; i < count_; ++i) {
        for (int j = i; j < count_; ++j) {
            matrix_[index(i, j)] = triangle[k];
            matrix_[index(j, i)] = triangle[k];
            ++k;
        }
    }
    return true;
}

std::vector<double> DistanceMatrixFile::takeMatrix() {
    std::vector<double> matrix = std::move(matrix_);
    matrix_.clear();
    count_ = 0;
    ok_ = false;
    return matrix;
}

void DistanceMatrixFile::print(std::ostream& out) const {
    for (int i = 0; i < count_; ++i) {
        for (int j = 0; j < count_; ++j)
            out << at(i, j);
        out << '\n';
    }
}
