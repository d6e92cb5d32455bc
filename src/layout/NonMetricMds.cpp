/*
 * Fits a non-metric multidimensional scaling of a square dissimilarity matrix. classicalStart
 * builds a first configuration from the eigenvectors of the double-centred matrix. Each iterate
 * then takes the working configuration's row distances and pools them, in dissimilarity order,
 * into monotone disparities. It moves every row toward those disparities and rescales so the
 * squared distances sum to one. start must come after the configuration is set and before any
 * iterate, since it sizes the pair list that fillPairs asserts on.
 */
#include "layout/NonMetricMds.h"

#include "layout/JacobiEigen.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

constexpr int kMaxIterations = 100;
constexpr double kStressSettled = 0.001;

// Square root of the summed squared differences over the summed squares of `actual`; when
// `centred`, `actual` is first taken about its own mean.
double stress_ratio(const DenseMatrix& fitted, const DenseMatrix& actual, bool centred) {
    DenseMatrix reference = centred ? actual.minusScalar(actual.mean()) : actual;
    return std::sqrt(fitted.minus(actual).sumOfSquares() / reference.sumOfSquares());
}

DenseMatrix squared(const DenseMatrix& m) {
    return m.elementProduct(m);
}

// Only the first n entries of each row are read and checked for being finite.
bool input_valid(int n, int dim, double** dissimilarities, double** out) {
    if (n < 1 || dim < 1 || !dissimilarities || !out) {
        return false;
    }
    for (int k = 0; k < dim; ++k) {
        if (!out[k]) {
            return false;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!dissimilarities[i] || !std::all_of(dissimilarities[i], dissimilarities[i] + n,
                                                [](double x) { return std::isfinite(x); })) {
            return false;
        }
    }
    return true;
}

// A column whose spread is this small against the largest coordinate is rounding noise, as
// on the eigenvector of a zero eigenvalue: the objects agree on it.
constexpr double kFlatSpread = 1e-9;

// The largest absolute coordinate is taken over every column of y, including any beyond dim, and
// judges which columns are flat. Each of the first dim columns is mapped linearly from its minimum
// to 0 and its maximum to 1: -2, 0, 2 becomes 0, 0.5, 1.
void write_unit_columns(const DenseMatrix& y, int dim, double** out) {
    double largest = 0.0;
    for (int k = 0; k < y.cols(); ++k) {
        DenseVector column = y.column(k);
        largest = std::fmax(largest, std::fmax(column.maxElement(), -column.minElement()));
    }
    for (int k = 0; k < dim; ++k) {
        DenseVector column = y.column(k);
        double hi = column.maxElement();
        double lo = column.minElement();
        bool flat = hi - lo <= kFlatSpread * largest;
        for (int i = 0; i < y.rows(); ++i) {
            out[k][i] = flat ? 0.5 : (column[i] - lo) / (hi - lo);
        }
    }
}

} // namespace

// Zero rows and two columns; classicalStart later replaces the rows.
NonMetricMds::NonMetricMds() : NonMetricMds(0, 2) {}

NonMetricMds::NonMetricMds(int rows, int dim) : configuration_(rows, dim) {}

NonMetricMds::NonMetricMds(const DenseMatrix& configuration) : configuration_(configuration) {}

// Keeps only the column count; the rows come from classicalStart.
void NonMetricMds::setDimension(int dim) {
    configuration_.resize(0, dim);
}

void NonMetricMds::setDissimilarities(const DenseMatrix& dissimilarities) {
    dissimilarities_ = dissimilarities;
}

// Builds -1/2 of the squared dissimilarities and multiplies it on both sides by the centring
// matrix I - 1/n. The result goes to jacobi_rotate, which takes one-based values, and the pairs
// are ordered by sort_eigenpairs. Returns false when the rotation fails, leaving the configuration
// unchanged.
bool NonMetricMds::classicalStart(const DenseMatrix& dissimilarities) {
    const int n = dissimilarities.rows();
    const int dim = configuration_.cols();
    DenseMatrix halfSquares = squared(dissimilarities).scaled(-0.5);
    const double share = n > 0 ? 1.0 / n : 0.0;
    DenseMatrix centring(n, n);
    centring.fill(-share);
    centring.diagonal(0).fill(1.0 - share);
    DenseMatrix centred = centring.multiply(halfSquares).multiply(centring);

    DenseMatrix vectors(n, n);
    DenseVector values(n);
    std::vector<double*> vectorRows = vectors.rowPointers();
    int rotations = 0;
    if (!jacobi_rotate(centred.rowPointers().data(), n, values.oneBased(), vectorRows.data(),
                       &rotations)) {
        return false;
    }
    sort_eigenpairs(values.oneBased(), vectorRows.data(), n);

    DenseMatrix start(n, dim);
    // With dim above n, only n eigenvector columns exist; the rest keep what DenseMatrix(n, dim)
    // gives them.
    const int taken = std::min(n, dim);
    if (taken > 0) {
        start.submatrix(0, 0, n, taken).assign(vectors.submatrix(0, 0, n, taken));
    }
    configuration_.assign(start);
    return true;
}

void NonMetricMds::start() {
    working_ = configuration_;
    distances_ = working_.rowDistances();
    const int n = working_.rows();
    // One slot per unordered pair: n = 4 gives 6.
    pairs_.assign(static_cast<std::size_t>(n) * (n - 1) / 2, DissimilarityPair());
    normalize();
}

void NonMetricMds::normalize() {
    double s = distances_.sumOfSquares();
    // All-zero distances are left unscaled rather than divided by zero.
    if (s > 0.0) {
        double factor = 1.0 / std::sqrt(s);
        distances_.scale(factor);
        working_.scale(factor);
    }
}

void NonMetricMds::iterate() {
    // The copy supplies the matrix shape and the lower-triangle distances that the pairs carry
    // into pooling.
    disparities_ = distances_;
    fillPairs();
    sortAndPool();
    writeDisparities();
    update();
    normalize();
}

void NonMetricMds::fillPairs() {
    const int n = disparities_.rows();
    assert(dissimilarities_.rows() == n && pairs_.size() == std::size_t(n) * (n - 1) / 2);
    std::size_t k = 0;
    for (int i = 0; i < n; ++i) {
        // Lower triangle only, row by row, so k ends at n(n-1)/2.
        for (int j = 0; j < i; ++j) {
            pairs_[k++] = {i, j, dissimilarities_(i, j), disparities_(i, j)};
        }
    }
}

void NonMetricMds::sortAndPool() {
    SortDissimilarityPairs(pairs_);
    PoolAdjacentViolators(pairs_);
}

void NonMetricMds::writeDisparities() {
    for (const DissimilarityPair& pair : pairs_) {
        disparities_(pair.i, pair.j) = pair.disparity;
    }
    disparities_.symmetrize();
    disparities_.diagonal(0).fill(0.0);
}

void NonMetricMds::update() {
    const int n = working_.rows();
    // A ratio of 1 leaves a pair alone. A ratio of 0.5, disparity half the distance, pulls row i
    // toward row k by half their difference, averaged over n.
    DenseMatrix ratio = disparities_.divideElements(distances_);
    DenseMatrix next(n, working_.cols());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < working_.cols(); ++j) {
            double pull = 0.0;
            for (int k = 0; k < n; ++k) {
                pull += (1.0 - ratio(i, k)) * (working_(i, j) - working_(k, j));
            }
            next(i, j) = working_(i, j) - pull / n;
        }
    }
    working_ = next;
    distances_ = working_.rowDistances();
}

void NonMetricMds::run(double threshold) {
    start();
    for (int k = 0; k < kMaxIterations; ++k) {
        iterate();
        stress_ = stressS1();
        // Written as a negation so a NaN stress also stops the loop.
        if (!(stress_ > threshold)) {
            break;
        }
    }
}

double NonMetricMds::stressS1() const {
    return stress_ratio(disparities_, distances_, false);
}

double NonMetricMds::stressS2() const {
    return stress_ratio(disparities_, distances_, true);
}

double NonMetricMds::stressSS1() const {
    return stress_ratio(squared(disparities_), squared(distances_), false);
}

double NonMetricMds::stressSS2() const {
    return stress_ratio(squared(disparities_), squared(distances_), true);
}

void NonMetricMds::printStresses(std::ostream& out) const {
    out << "stresses:\n"
        << "s1=" << stressS1() << '\n'
        << "s2=" << stressS2() << '\n'
        << "ss1=" << stressSS1() << '\n'
        << "ss2=" << stressSS2() << '\n';
}

bool RunNonMetricMds(int n, int dim, double** dissimilarities, double** out) {
    if (!input_valid(n, dim, dissimilarities, out)) {
        return false;
    }
    DenseMatrix matrix(n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            matrix(i, j) = dissimilarities[i][j];
        }
    }
    NonMetricMds mds;
    // For dim of 1 or 2 the default two columns are kept, and write_unit_columns uses only the
    // first dim.
    if (dim > 2) {
        mds.setDimension(dim);
    }
    mds.setDissimilarities(matrix);
    if (!mds.classicalStart(matrix)) {
        return false;
    }
    mds.start();
    // One round before the loop so stressSS2 has disparities to compare.
    mds.iterate();
    std::cout << "Mulitdimensional scaling is in the progress..." << std::endl;
    for (int k = 0; k < kMaxIterations; ++k) {
        double before = mds.stressSS2();
        mds.iterate();
        // Ends when SS2 stress changes by less than kStressSettled between rounds, or after
        // kMaxIterations rounds.
        if (std::fabs(mds.stressSS2() - before) < kStressSettled) {
            break;
        }
    }
    std::cout << "MDS done!" << std::endl;
    write_unit_columns(mds.working(), dim, out);
    return true;
}
