#pragma once

#include "layout/DenseMatrix.h"
#include "layout/DissimilarityPair.h"

#include <iostream>
#include <vector>

// Non-metric multidimensional scaling of n objects from an n x n dissimilarity matrix: from a
// classical (Torgerson) start it alternates a monotone regression of the current distances on
// the order of the dissimilarities (the disparities) with a step of the configuration toward
// those disparities.
class NonMetricMds {
public:
    // The configuration is 0 x 2 until a start fills it.
    NonMetricMds();
    NonMetricMds(int rows, int dim);
    // Works on the caller's configuration: a start writes into its block.
    explicit NonMetricMds(const DenseMatrix& configuration);

    // The configuration becomes 0 x dim.
    void setDimension(int dim);
    void setDissimilarities(const DenseMatrix& dissimilarities);

    // The configuration := the leading eigenvectors of the doubly centred matrix of squared
    // dissimilarities, one column each (zero columns beyond n). False, with the configuration
    // untouched, when that matrix is not finite or its eigen-decomposition does not converge.
    bool classicalStart(const DenseMatrix& dissimilarities);
    // Working configuration := configuration, with its distances and one pair per object pair.
    void start();
    // Scales the distances and the working configuration so that the squared distances sum
    // to 1; a configuration whose points all coincide is left as it is.
    void normalize();
    void iterate();
    void fillPairs();
    void sortAndPool();
    void writeDisparities();
    void update();

    // Starts, then iterates, at most 100 times, until Kruskal's first stress is at most the
    // threshold; that stress is kept as the stored stress.
    void run(double threshold);

    double stressS1() const;
    double stressS2() const;
    double stressSS1() const;
    double stressSS2() const;
    void printStresses(std::ostream& out = std::cout) const;

    const DenseMatrix& configuration() const { return configuration_; }
    const DenseMatrix& dissimilarities() const { return dissimilarities_; }
    const DenseMatrix& distances() const { return distances_; }
    const DenseMatrix& working() const { return working_; }
    const DenseMatrix& disparities() const { return disparities_; }
    double stress() const { return stress_; }
    const std::vector<DissimilarityPair>& pairs() const { return pairs_; }

private:
    DenseMatrix configuration_;
    DenseMatrix dissimilarities_;
    DenseMatrix distances_;
    DenseMatrix working_;
    DenseMatrix disparities_;
    double stress_ = 0.0;
    std::vector<DissimilarityPair> pairs_;
};

// Scales the n objects of the n x n dissimilarities (every cell is read) into dim dimensions
// (two are computed when dim is 1) and writes out[k][i] for k < dim and i < n, every output
// dimension scaled to [0, 1]; a dimension on which all objects agree (to rounding) is written
// as 0.5.
// False, with out untouched, for n or dim below 1, a missing row or a value that is not
// finite.
bool RunNonMetricMds(int n, int dim, double** dissimilarities, double** out);
