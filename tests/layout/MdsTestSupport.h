#pragma once

#include "layout/MdsDb.h"
#include "layout/MdsMemory.h"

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
