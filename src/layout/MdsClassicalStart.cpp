#include "layout/MdsClassicalStart.h"

#include "layout/MdsMemory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kPivots = 64;
// Power iterations on the pivots x pivots product: cheap, and enough to settle its
// leading plane even where the eigenvalues lie close together.
constexpr int kRounds = 300;

// The working arrays of one start: count pivots, dims vectors over them.
struct PivotTables {
    PivotTables(long n, long count, int dims)
        : pivots(count), nearest(n), centred(count * count), square(count * count), v(count * dims),
          w(count * dims), mean(count) {}
    bool made() const {
        return pivots.data() && nearest.data() && centred.data() && square.data() && v.data() &&
               w.data() && mean.data();
    }
    MdsArray<long> pivots;
    MdsArray<double> nearest, centred, square, v, w, mean;
};

// Farthest-first pivots from a random one: each next pivot has the largest distance to
// its nearest chosen pivot.
void choose_pivots(const PointDistances& distances, long count, long* pivots, double* nearest,
                   MdsPairRandom& random) {
    const long n = distances.count();
    if (count == n) {
        for (long c = 0; c < n; ++c) {
            pivots[c] = c;
        }
        return;
    }
    std::fill(nearest, nearest + n, INFINITY);
    long next = random.below(n);
    for (long c = 0; c < count; ++c) {
        pivots[c] = next;
        long farthest = 0;
        for (long i = 0; i < n; ++i) {
            nearest[i] = std::min(nearest[i], distances.between(i, pivots[c]));
            if (nearest[i] > nearest[farthest]) {
                farthest = i;
            }
        }
        next = farthest;
    }
}

// centred := -1/2 J S J over the pivots, S their squared distances; mean holds the column
// means of S.
void centre_pivot_squares(const PointDistances& distances, long count, const long* pivots,
                          double* centred, double* mean) {
    double grand = 0.0;
    for (long a = 0; a < count; ++a) {
        double sum = 0.0;
        for (long b = 0; b < count; ++b) {
            const double d = distances.between(pivots[a], pivots[b]);
            centred[a * count + b] = d * d;
            sum += d * d;
        }
        mean[a] = sum / count;
        grand += sum;
    }
    grand /= static_cast<double>(count) * count;
    for (long a = 0; a < count; ++a) {
        for (long b = 0; b < count; ++b) {
            centred[a * count + b] = -0.5 * (centred[a * count + b] - mean[a] - mean[b] + grand);
        }
    }
}

double norm_of(long count, const double* v) {
    double sum = 0.0;
    for (long e = 0; e < count; ++e) {
        sum += v[e] * v[e];
    }
    return std::sqrt(sum);
}

// Gram-Schmidt on dims vectors of length count, stored one after another, each vector
// taken twice through it, which keeps it orthogonal where almost all of it cancels. A
// vector with nothing left beside the earlier ones becomes zero.
void orthonormalize(long count, int dims, double* v) {
    for (int k = 0; k < dims; ++k) {
        double* vk = v + k * count;
        const double before = norm_of(count, vk);
        for (int sweep = 0; sweep < 2; ++sweep) {
            for (int p = 0; p < k; ++p) {
                const double* vp = v + p * count;
                double along = 0.0;
                for (long e = 0; e < count; ++e) {
                    along += vk[e] * vp[e];
                }
                for (long e = 0; e < count; ++e) {
                    vk[e] -= along * vp[e];
                }
            }
        }
        const double after = norm_of(count, vk);
        const double scale = after > 1e-10 * before ? 1.0 / after : 0.0;
        for (long e = 0; e < count; ++e) {
            vk[e] *= scale;
        }
    }
}

// Power iterations on the square of the centred matrix find its eigenvectors of largest
// magnitude (their Rayleigh quotients then tell the positive ones); the dims vectors end up
// in tables.v.
void leading_eigenvectors(long count, int dims, PivotTables& tables, MdsPairRandom& random) {
    const double* centred = tables.centred.data();
    double* square = tables.square.data();
    for (long a = 0; a < count; ++a) {
        for (long b = 0; b < count; ++b) {
            double sum = 0.0;
            for (long c = 0; c < count; ++c) {
                sum += centred[a * count + c] * centred[c * count + b];
            }
            square[a * count + b] = sum;
        }
    }
    double* v = tables.v.data();
    double* w = tables.w.data();
    for (long e = 0; e < count * dims; ++e) {
        v[e] = random.unit() - 0.5;
    }
    orthonormalize(count, dims, v);
    for (int round = 0; round < kRounds; ++round) {
        for (int k = 0; k < dims; ++k) {
            for (long a = 0; a < count; ++a) {
                double sum = 0.0;
                for (long b = 0; b < count; ++b) {
                    sum += square[a * count + b] * v[k * count + b];
                }
                w[k * count + a] = sum;
            }
        }
        std::swap(v, w);
        orthonormalize(count, dims, v);
    }
    if (v != tables.v.data()) {
        std::copy(v, v + count * dims, tables.v.data());
    }
}

// The root mean square distance between pivots.
double pivot_spread(long count, const double* mean) {
    double spread = 0.0;
    for (long a = 0; a < count; ++a) {
        spread += mean[a];
    }
    return std::sqrt(spread / count);
}

// Coordinate k of every point from its squared distances to the pivots along eigenvector
// vk; a dimension whose eigenvalue is not positive gets small random coordinates instead.
void place_along(const PointDistances& distances, long count, const PivotTables& tables,
                 const double* vk, int k, double spread, double** positions,
                 MdsPairRandom& random) {
    const double* centred = tables.centred.data();
    const double* mean = tables.mean.data();
    double lambda = 0.0;
    for (long a = 0; a < count; ++a) {
        double row = 0.0;
        for (long b = 0; b < count; ++b) {
            row += centred[a * count + b] * vk[b];
        }
        lambda += vk[a] * row;
    }
    const bool flat = !(lambda > 1e-8 * spread * spread * count);
    const double scale = flat ? 0.0 : -0.5 / std::sqrt(lambda);
    for (long i = 0; i < distances.count(); ++i) {
        if (flat) {
            positions[i][k] = 1e-3 * spread * (random.unit() - 0.5);
            continue;
        }
        double x = 0.0;
        for (long c = 0; c < count; ++c) {
            const double d = distances.between(i, tables.pivots[c]);
            x += vk[c] * (d * d - mean[c]);
        }
        positions[i][k] = scale * x;
    }
}

} // namespace

int classical_start(const PointDistances& distances, int dims, double** positions,
                    MdsPairRandom& random) {
    const long n = distances.count();
    const long count = std::min(n, kPivots);
    PivotTables tables(n, count, dims);
    if (!tables.made()) {
        return 0;
    }
    choose_pivots(distances, count, tables.pivots.data(), tables.nearest.data(), random);
    centre_pivot_squares(distances, count, tables.pivots.data(), tables.centred.data(),
                         tables.mean.data());
    leading_eigenvectors(count, dims, tables, random);
    const double spread = pivot_spread(count, tables.mean.data());
    for (int k = 0; k < dims; ++k) {
        place_along(distances, count, tables, tables.v.data() + k * count, k, spread, positions,
                    random);
    }
    return 1;
}
