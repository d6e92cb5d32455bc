#pragma once

#include "layout/MdsDb.h"
#include "layout/MdsMemory.h"
#include "layout/PointDistances.h"

#include <cmath>

#include <filesystem>
#include <string>
#include <vector>

// Collects the texts that the scaling library reports while it lives.
class MessageCapture {
public:
    MessageCapture() : previous_(message_fn) {
        texts().clear();
        message_fn = [](const char* text) { texts().push_back(text); };
    }
    ~MessageCapture() { message_fn = previous_; }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<std::string>& messages() const { return texts(); }

private:
    static std::vector<std::string>& texts() {
        static std::vector<std::string> collected;
        return collected;
    }
    MdsMessageFn previous_;
};

// A record with its tables made for these counts; null when that fails.
MdsDb* allocated_db(long points, long dataDims, int displayDims = 2, int bonds = 2);

class DistanceMatrix;
// A record of the matrix's points in two display dimensions with the near and far bonds of
// bonds_from_matrix, ready for start coordinates and mds_iterate; null when that fails.
MdsDb* matrix_bonded_db(DistanceMatrix& matrix, int bonds, long iterations);

// A full n x n matrix of distances, handed out as rows.
class DistanceMatrix {
public:
    explicit DistanceMatrix(int n) : n_(n), cells_(static_cast<size_t>(n) * n), rows_(n) {
        for (int i = 0; i < n; ++i) {
            rows_[i] = cells_.data() + static_cast<size_t>(i) * n;
        }
    }
    // From the lower triangle row by row: d10, d20, d21, d30, ...
    static DistanceMatrix lower(int n, const std::vector<double>& triangle) {
        DistanceMatrix matrix(n);
        size_t k = 0;
        for (int i = 1; i < n; ++i) {
            for (int j = 0; j < i; ++j) {
                matrix.set(i, j, triangle.at(k++));
            }
        }
        return matrix;
    }
    void set(int i, int j, double d) {
        rows_[i][j] = d;
        rows_[j][i] = d;
    }
    int size() const { return n_; }
    double** rows() { return rows_.data(); }

private:
    int n_;
    std::vector<double> cells_;
    std::vector<double*> rows_;
};

// The Euclidean distances of points, computed when asked for; the points must outlive it.
class EuclideanDistances : public PointDistances {
public:
    explicit EuclideanDistances(const std::vector<std::vector<double>>& points) : points_(points) {}
    long count() const override { return static_cast<long>(points_.size()); }
    double between(long i, long j) const override {
        double sum = 0;
        for (size_t k = 0; k < points_[i].size(); ++k) {
            const double d = points_[i][k] - points_[j][k];
            sum += d * d;
        }
        return std::sqrt(sum);
    }

private:
    const std::vector<std::vector<double>>& points_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name, const std::string& contents) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
