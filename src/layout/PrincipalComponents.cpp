/*
 * Projects an items x dims table onto its leading principal components. The columns are
 * standardised in place, their correlation matrix is reduced to tridiagonal form by Householder
 * reflections with the transformation accumulated, and the implicit-shift QL iteration leaves
 * eigenvalues in d and eigenvectors in that matrix's columns. project then orders the columns by
 * eigenvalue and writes each item's coordinate on each component, with each component's range. Bad
 * sizes, non-finite values, failed allocation or no convergence return false; data is overwritten
 * with its standardised values once the correlation step has run.
 */
#include "layout/PrincipalComponents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

// A row, or a sub-diagonal entry, whose size is below this counts as zero.
constexpr double kNegligible = 1e-8;
// A column whose deviation is at most this is only centred, not scaled.
constexpr double kSmallDeviation = 0.005;
// Shifts allowed for one eigenvalue before the iteration counts as not converging.
constexpr int kMaxShifts = 30;

void standardise_columns(double** data, int items, int dims) {
    // Dividing by sqrt(items) too makes each sum of products over items a correlation.
    const double root = std::sqrt(static_cast<double>(items));
    for (int j = 0; j < dims; ++j) {
        double mean = 0.0;
        for (int i = 0; i < items; ++i) {
            mean += data[i][j];
        }
        mean /= items;
        double variance = 0.0;
        for (int i = 0; i < items; ++i) {
            variance += (data[i][j] - mean) * (data[i][j] - mean);
        }
        double deviation = std::sqrt(variance / items);
        // A constant column has deviation 0, so it becomes 1 and the column becomes all zeros
        // after centring.
        if (deviation <= kSmallDeviation) {
            deviation = 1.0;
        }
        for (int i = 0; i < items; ++i) {
            data[i][j] = (data[i][j] - mean) / (root * deviation);
        }
    }
}

// One Householder step on row i of a (l = i - 1); returns the h of the step.
double reduce_row(double** a, int i, double scale, double* e) {
    const int l = i - 1;
    double h = 0.0;
    for (int k = 0; k <= l; ++k) {
        a[i][k] /= scale;
        h += a[i][k] * a[i][k];
    }
    double f = a[i][l];
    // g takes the sign opposite to f, so f - g adds magnitudes instead of cancelling.
    double g = f > 0.0 ? -std::sqrt(h) : std::sqrt(h);
    e[i] = scale * g;
    // With u the scaled row and f - g at l, h - f g equals |u|^2 / 2, the divisor of the
    // reflection.
    h -= f * g;
    a[i][l] = f - g;
    f = 0.0;
    for (int j = 0; j <= l; ++j) {
        // a[j][i] keeps u_j / h for the accumulation later; e[j] builds p = A u / h.
        a[j][i] = a[i][j] / h;
        g = 0.0;
        for (int k = 0; k <= j; ++k) {
            g += a[j][k] * a[i][k];
        }
        for (int k = j + 1; k <= l; ++k) {
            g += a[k][j] * a[i][k];
        }
        e[j] = g / h;
        f += e[j] * a[i][j];
    }
    // hh is u.p / (2h); e becomes q = p - hh u, and the loop below subtracts u q + q u from the
    // lower triangle.
    double hh = f / (h + h);
    for (int j = 0; j <= l; ++j) {
        f = a[i][j];
        e[j] = g = e[j] - hh * f;
        for (int k = 0; k <= j; ++k) {
            a[j][k] -= f * e[k] + g * a[i][k];
        }
    }
    return h;
}

// Turns the Householder vectors left in a into the accumulated orthogonal transformation.
void accumulate_transformation(double** a, int n, double* d) {
    // d[i] still holds row i's h here: nonzero only for a row that was reflected, so only those
    // transformations are applied.
    for (int i = 0; i < n; ++i) {
        const int l = i - 1;
        if (d[i] != 0.0) {
            for (int j = 0; j <= l; ++j) {
                double g = 0.0;
                for (int k = 0; k <= l; ++k) {
                    g += a[i][k] * a[k][j];
                }
                for (int k = 0; k <= l; ++k) {
                    a[k][j] -= g * a[k][i];
                }
            }
        }
        // The diagonal moves into d only now, after h served as the flag.
        d[i] = a[i][i];
        a[i][i] = 1.0;
        for (int j = 0; j <= l; ++j) {
            a[j][i] = a[i][j] = 0.0;
        }
    }
}

// One implicit shift step on the block from l to m; rotations also turn the columns of z.
void shift_step(double* d, double* e, int n, double** z, int l, int m) {
    // The shift is the eigenvalue of the block's leading 2 x 2 nearer d[l]; g becomes d[m] minus
    // it, the sign choice avoiding cancellation.
    double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
    double r = std::hypot(g, 1.0);
    g = d[m] - d[l] + e[l] / (g + (g >= 0.0 ? r : -r));
    double s = 1.0;
    double c = 1.0;
    double p = 0.0;
    // Givens rotations chase the bulge from the block's bottom up to l.
    for (int i = m - 1; i >= l; --i) {
        double f = s * e[i];
        double b = c * e[i];
        e[i + 1] = r = std::hypot(f, g);
        if (r == 0.0) {
            // Underflow: the block splits at i + 1; the next step starts again from there.
            d[i + 1] -= p;
            e[m] = 0.0;
            return;
        }
        s = f / r;
        c = g / r;
        g = d[i + 1] - p;
        r = (d[i] - g) * s + 2.0 * c * b;
        p = s * r;
        d[i + 1] = g + p;
        g = c * r - b;
        // Rotating columns i and i + 1 of z builds the eigenvectors onto the Householder
        // transformation already in z.
        for (int k = 0; k < n; ++k) {
            f = z[k][i + 1];
            z[k][i + 1] = s * z[k][i] + c * f;
            z[k][i] = c * z[k][i] - s * f;
        }
    }
    d[l] -= p;
    e[l] = g;
    e[m] = 0.0;
}

bool table_finite(double** data, int items, int dims) {
    for (int i = 0; i < items; ++i) {
        for (int j = 0; j < dims; ++j) {
            if (!std::isfinite(data[i][j])) {
                return false;
            }
        }
    }
    return true;
}

// Eigenvector columns by descending eigenvalue; equal eigenvalues keep the order from the last
// column down, the order the iteration tends to leave them in.
std::vector<int> columns_by_eigenvalue(const double* d, int dims) {
    std::vector<int> columns(dims);
    // Filled backwards, so dims 3 gives {2, 1, 0} and the stable sort keeps ties highest column
    // first.
    std::iota(columns.rbegin(), columns.rend(), 0);
    std::stable_sort(columns.begin(), columns.end(), [d](int a, int b) { return d[a] > d[b]; });
    return columns;
}

void write_projection(int items, int dims, double** data, int components, double** vectors,
                      const std::vector<int>& columns, double** out, double* max, double* min) {
    for (int j = 0; j < components; ++j) {
        const int column = columns[j];
        for (int i = 0; i < items; ++i) {
            double sum = 0.0;
            for (int k = 0; k < dims; ++k) {
                sum += data[i][k] * vectors[k][column];
            }
            out[j][i] = sum;
        }
        // project has checked items >= 1, so out[j][0] exists.
        max[j] = min[j] = out[j][0];
        for (int i = 1; i < items; ++i) {
            max[j] = std::fmax(max[j], out[j][i]);
            min[j] = std::fmin(min[j], out[j][i]);
        }
    }
}

bool project(int items, int dims, double** data, int components, double** out, double* max,
             double* min, double* axis) {
    // components may be 0: then no coordinates are written.
    if (items < 1 || dims < 1 || components < 0 || components > dims ||
        !table_finite(data, items, dims)) {
        return false;
    }
    double** s = pca_table_new(dims, dims);
    double* d = pca_vector_new(dims);
    double* e = pca_vector_new(dims);
    // The three allocations are checked together; the frees below accept null.
    bool ok = s && d && e;
    if (ok) {
        correlation_matrix(data, items, dims, s);
        householder_tridiagonal(s, dims, d, e);
        ok = tridiagonal_ql(d, e, dims, s);
    }
    if (ok) {
        const std::vector<int> columns = columns_by_eigenvalue(d, dims);
        write_projection(items, dims, data, components, s, columns, out, max, min);
        for (int k = 0; axis && k < dims; ++k) {
            // Entry k is the first component's weight on standardised column k.
            axis[k] = s[k][columns[0]];
        }
    }
    pca_vector_free(e);
    pca_vector_free(d);
    pca_table_free(s, dims);
    return ok;
}

} // namespace

double** pca_table_new(int rows, int columns) {
    // At least one pointer is asked for, so calloc is never asked for zero bytes.
    auto table = static_cast<double**>(std::calloc(rows > 0 ? rows : 1, sizeof(double*)));
    for (int i = 0; table && i < rows; ++i) {
        table[i] = pca_vector_new(columns);
        if (!table[i]) {
            // Only the i rows already made are freed.
            pca_table_free(table, i);
            table = nullptr;
        }
    }
    return table;
}

void pca_table_free(double** table, int rows) {
    for (int i = 0; table && i < rows; ++i) {
        pca_vector_free(table[i]);
    }
    std::free(table);
}

double* pca_vector_new(int n) {
    return static_cast<double*>(std::calloc(n > 0 ? n : 1, sizeof(double)));
}

void pca_vector_free(double* v) {
    std::free(v);
}

void correlation_matrix(double** data, int items, int dims, double** out) {
    standardise_columns(data, items, dims);
    for (int j1 = 0; j1 < dims; ++j1) {
        // The diagonal is set to 1 without summing, even for a column left unscaled.
        out[j1][j1] = 1.0;
        for (int j2 = j1 + 1; j2 < dims; ++j2) {
            double sum = 0.0;
            for (int i = 0; i < items; ++i) {
                sum += data[i][j1] * data[i][j2];
            }
            out[j1][j2] = out[j2][j1] = sum;
        }
    }
}

void householder_tridiagonal(double** a, int n, double* d, double* e) {
    // Rows are reduced from the last to the second, each step clearing row i to the left of its
    // sub-diagonal.
    for (int i = n - 1; i >= 1; --i) {
        const int l = i - 1;
        double scale = 0.0;
        for (int k = 0; l > 0 && k <= l; ++k) {
            scale += std::fabs(a[i][k]);
        }
        double h = 0.0;
        // Row 1 has nothing left of its sub-diagonal, and a row whose entries sum below
        // kNegligible is taken as done; either keeps h 0, so no transform is applied for it.
        if (l == 0 || scale < kNegligible) {
            e[i] = a[i][l];
        } else {
            h = reduce_row(a, i, scale, e);
        }
        d[i] = h;
    }
    if (n > 0) {
        // Row 0 has no sub-diagonal and no reflection.
        d[0] = e[0] = 0.0;
    }
    accumulate_transformation(a, n, d);
}

bool tridiagonal_ql(double* d, double* e, int n, double** z) {
    // Moves e down so e[i] couples d[i] and d[i + 1].
    for (int i = 1; i < n; ++i) {
        e[i - 1] = e[i];
    }
    if (n > 0) {
        e[n - 1] = 0.0;
    }
    for (int l = 0; l < n; ++l) {
        for (int shifts = 0;; ++shifts) {
            int m = l;
            // m stops at the first negligible coupling at or after l; when that is l itself, d[l]
            // is an eigenvalue.
            while (m < n - 1 && !(std::fabs(e[m]) < kNegligible)) {
                ++m;
            }
            if (m == l) {
                break;
            }
            // Thirty shifts on one l without a split fail the whole projection.
            if (shifts == kMaxShifts) {
                return false;
            }
            shift_step(d, e, n, z, l, m);
        }
    }
    return true;
}

bool pca_project(int items, int dims, double** data, int components, double** out, double* max,
                 double* min) {
    // The same projection without writing the first component's weights.
    return project(items, dims, data, components, out, max, min, nullptr);
}

bool pca_project_axis(int items, int dims, double** data, int components, double** out, double* max,
                      double* min, double* axis) {
    return project(items, dims, data, components, out, max, min, axis);
}
