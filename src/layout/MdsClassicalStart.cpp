#include "layout/MdsClassicalStart.h"

#include "layout/GivenDistance.h"
#include "layout/MdsMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr long kPivots = 64;
// Power iterations on the pivots x pivots product: cheap, and enough to settle its
// leading plane even where the eigenvalues lie close together.
constexpr int kRounds = 300;

// Farthest-first pivots from a random one: each next pivot has the largest distance to
// its nearest chosen pivot.
void choose_pivots(long n, double** dist, long count, long* pivots, double* nearest,
                   MdsPairRandom& random) {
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
            nearest[i] = std::min(nearest[i], given_distance(dist, i, pivots[c]));
            if (nearest[i] > nearest[farthest]) {
                farthest = i;
            }
        }
        next = farthest;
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

} // namespace

int classical_start(long n, double** dist, int dims, double** positions, MdsPairRandom& random) {
    const long count = std::min(n, kPivots);
    MdsArray<long> pivot_array(count);
    MdsArray<double> nearest_array(n), centred_array(count * count), square_array(count * count),
        v_array(count * dims), w_array(count * dims), mean_array(count);
    long* pivots = pivot_array.data();
    double *nearest = nearest_array.data(), *centred = centred_array.data(),
           *square = square_array.data(), *v = v_array.data(), *w = w_array.data(),
           *mean = mean_array.data();
    const bool made = pivots && nearest && centred && square && v && w && mean;
    if (made) {
        choose_pivots(n, dist, count, pivots, nearest, random);
        // centred := -1/2 J S J over the pivots, S their squared distances; mean holds the
        // column means of S.
        double grand = 0.0;
        for (long a = 0; a < count; ++a) {
            double sum = 0.0;
            for (long b = 0; b < count; ++b) {
                const double d = given_distance(dist, pivots[a], pivots[b]);
                centred[a * count + b] = d * d;
                sum += d * d;
            }
            mean[a] = sum / count;
            grand += sum;
        }
        grand /= static_cast<double>(count) * count;
        for (long a = 0; a < count; ++a) {
            for (long b = 0; b < count; ++b) {
                centred[a * count + b] =
                    -0.5 * (centred[a * count + b] - mean[a] - mean[b] + grand);
            }
        }
        // Power iterations on its square find the eigenvectors of largest magnitude; their
        // Rayleigh quotients then tell the positive ones.
        for (long a = 0; a < count; ++a) {
            for (long b = 0; b < count; ++b) {
                double sum = 0.0;
                for (long c = 0; c < count; ++c) {
                    sum += centred[a * count + c] * centred[c * count + b];
                }
                square[a * count + b] = sum;
            }
        }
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
        double spread = 0.0; // root mean square pivot distance
        for (long a = 0; a < count; ++a) {
            spread += mean[a];
        }
        spread = std::sqrt(spread / count);
        for (int k = 0; k < dims; ++k) {
            const double* vk = v + k * count;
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
            for (long i = 0; i < n; ++i) {
                if (flat) {
                    positions[i][k] = 1e-3 * spread * (random.unit() - 0.5);
                    continue;
                }
                double x = 0.0;
                for (long c = 0; c < count; ++c) {
                    const double d = given_distance(dist, i, pivots[c]);
                    x += vk[c] * (d * d - mean[c]);
                }
                positions[i][k] = scale * x;
            }
        }
    }
    return made ? 1 : 0;
}
