/*
 * Diagonalizes a symmetric matrix held in one-based arrays by cyclic Jacobi rotations.
 * jacobi_rotate works only on a's upper triangle and diagonal, zeroing the entries above the
 * diagonal, and leaves eigenvalues in d and eigenvectors as the columns of v. sort_eigenpairs then
 * orders both by falling eigenvalue.
 */
#include "layout/JacobiEigen.h"

#include "layout/OneBasedArrays.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kMaxSweeps = 50;

bool upper_triangle_finite(double** a, int n) {
    for (int p = 1; p <= n; ++p) {
        for (int q = p; q <= n; ++q) {
            if (!std::isfinite(a[p][q])) {
                return false;
            }
        }
    }
    return true;
}

double off_diagonal_sum(double** a, int n) {
    double sum = 0.0;
    for (int p = 1; p < n; ++p) {
        for (int q = p + 1; q <= n; ++q) {
            sum += std::fabs(a[p][q]);
        }
    }
    return sum;
}

// Whether adding g leaves x unchanged in double precision.
bool negligible(double g, double x) {
    return std::fabs(x) + g == std::fabs(x);
}

struct Rotation {
    double s;
    double tau;

    // With tau = s / (1 + c), the tangent of half the angle, this yields c x - s y and s x + c y
    // with less rounding.
    void apply(double& x, double& y) const {
        double g = x;
        double h = y;
        x = g - s * (h + g * tau);
        y = h + s * (g - h * tau);
    }
};

// Annihilates a[p][q], moving its weight into the diagonal accumulators d and z.
Rotation annihilate(double** a, int p, int q, double* d, double* z, double g) {
    double h = d[q] - d[p];
    double t;
    // When a[p][q] is tiny against h, t = a/h stands in for the tangent, so theta is never
    // squared.
    if (negligible(g, h)) {
        t = a[p][q] / h;
    } else {
        double theta = 0.5 * h / a[p][q];
        t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        if (theta < 0.0) {
            t = -t;
        }
    }
    double c = 1.0 / std::sqrt(t * t + 1.0);
    double s = t * c;
    h = t * a[p][q];
    z[p] -= h;
    z[q] += h;
    d[p] -= h;
    d[q] += h;
    a[p][q] = 0.0;
    return {s, s / (1.0 + c)};
}

void rotate_rest(double** a, double** v, int n, int p, int q, const Rotation& r) {
    for (int j = 1; j < p; ++j) {
        r.apply(a[j][p], a[j][q]);
    }
    for (int j = p + 1; j < q; ++j) {
        r.apply(a[p][j], a[j][q]);
    }
    for (int j = q + 1; j <= n; ++j) {
        r.apply(a[p][j], a[q][j]);
    }
    for (int j = 1; j <= n; ++j) {
        r.apply(v[j][p], v[j][q]);
    }
}

void sweep(double** a, int n, double* d, double** v, double* z, int number, double sm, int* nrot) {
    // The first three sweeps rotate only entries above 0.2 sm / n^2, with sm the sum of
    // off-diagonal magnitudes; later sweeps rotate any nonzero entry.
    double threshold = number < 4 ? 0.2 * sm / (static_cast<double>(n) * n) : 0.0;
    for (int p = 1; p < n; ++p) {
        for (int q = p + 1; q <= n; ++q) {
            double g = 100.0 * std::fabs(a[p][q]);
            // After four sweeps, an entry that would not change either diagonal value even a
            // hundredfold is simply zeroed.
            if (number > 4 && negligible(g, d[p]) && negligible(g, d[q])) {
                a[p][q] = 0.0;
            } else if (std::fabs(a[p][q]) > threshold) {
                rotate_rest(a, v, n, p, q, annihilate(a, p, q, d, z, g));
                ++*nrot;
            }
        }
    }
}

} // namespace

bool jacobi_rotate(double** a, int n, double* d, double** v, int* nrot) {
    // Non-finite input returns false before v, d or nrot are touched.
    if (!upper_triangle_finite(a, n)) {
        return false;
    }
    double* b = dvector(1, n);
    double* z = dvector(1, n);
    for (int p = 1; p <= n; ++p) {
        for (int q = 1; q <= n; ++q) {
            v[p][q] = p == q ? 1.0 : 0.0;
        }
        b[p] = d[p] = a[p][p];
        z[p] = 0.0;
    }
    *nrot = 0;
    for (int number = 1; number <= kMaxSweeps; ++number) {
        double sm = off_diagonal_sum(a, n);
        if (sm == 0.0) {
            break;
        }
        sweep(a, n, d, v, z, number, sm, nrot);
        // Folding z into b and resetting d from b once per sweep keeps the diagonal from drifting
        // with per-rotation rounding.
        for (int p = 1; p <= n; ++p) {
            b[p] += z[p];
            d[p] = b[p];
            z[p] = 0.0;
        }
    }
    // Returns false when 50 sweeps leave some off-diagonal entry nonzero; d and v then hold the
    // last sweep's values.
    bool cleared = off_diagonal_sum(a, n) == 0.0;
    free_dvector(z, 1, n);
    free_dvector(b, 1, n);
    return cleared;
}

void sort_eigenpairs(double* d, double** v, int n) {
    for (int i = 1; i < n; ++i) {
        int k = i;
        for (int j = i + 1; j <= n; ++j) {
            // Selection sort by falling value. Among equal values the later index wins, and each
            // swap moves the matching column of v.
            if (d[j] >= d[k]) {
                k = j;
            }
        }
        if (k != i) {
            std::swap(d[i], d[k]);
            for (int j = 1; j <= n; ++j) {
                std::swap(v[j][i], v[j][k]);
            }
        }
    }
}
