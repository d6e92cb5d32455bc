/*
 * Computes quality measures that compare a layout with its data, and finds extreme pairs of rows.
 * Most measures go through for_each_pair, which for each pair j < i takes the data distance from
 * table A under the caller's mask and the layout distance from table B under the global
 * display_mask, both through distance_fn. comparable gates every table measure, so a mismatch
 * yields 0. layout_stress_fn holds the measure picked by select_layout_stress.
 * matrix_stress_kruskal instead reads given distances from a matrix, uses plain Euclidean lengths
 * over all position columns, and can sample random pairs.
 */
#include "layout/MdsMeasures.h"

#include "basic/UnitRandom.h"
#include "layout/MdsDistance.h"
#include "layout/MdsSmall.h"

#include <cfloat>
#include <cmath>
#include <functional>

// Starts as the relative measure, which select_layout_stress also picks for any unlisted code,
// such as 2.
MdsLayoutStressFn layout_stress_fn = layout_stress_relative;

namespace {

// Both tables need rows and equal row counts. The global display_mask must also exist and cover at
// least B's columns, because every layout distance is taken under it.
bool comparable(const MdsTable* a, const MdsTable* b) {
    return a && b && a->double_rows && b->double_rows && a->rows == b->rows && display_mask &&
           display_mask_count >= b->columns;
}

// Calls visit (hd, ld) for every pair of rows j < i.
template <typename Visit>
void for_each_pair(const MdsTable* a, const MdsTable* b, const int* mask, Visit visit) {
    for (int i = 0; i < a->rows; ++i) {
        for (int j = 0; j < i; ++j) {
            // Row j is passed first in both calls, so both distances see the pair in the same
            // order.
            double hd = distance_fn(a->double_rows[j], a->double_rows[i], mask, a->columns);
            double ld = distance_fn(b->double_rows[j], b->double_rows[i], display_mask, b->columns);
            visit(hd, ld);
        }
    }
}

// A denominator within kSmall of zero gives 0 rather than a huge or non-finite quotient.
double ratio_or_zero(double numerator, double denominator) {
    return std::fabs(denominator) <= kSmall ? 0.0 : numerator / denominator;
}

// Sum of (ld - hd)^2 / hd over all pairs, divided by the sum of hd.
double weighted_by_data_distance(const MdsTable* a, const MdsTable* b, const int* mask) {
    if (!comparable(a, b)) {
        return 0.0;
    }
    double weighted = 0.0, sum_hd = 0.0;
    for_each_pair(a, b, mask, [&](double hd, double ld) {
        // (hd - ld)^2 equals (ld - hd)^2. For example, hd 2 and ld 3 add 0.5 here and 2 to sum_hd.
        weighted += (hd - ld) * (hd - ld) / hd;
        sum_hd += hd;
    });
    return ratio_or_zero(weighted, sum_hd);
}

// Sum of (hd - ld)^2 over all pairs and the sum of hd^2.
void squared_sums(const MdsTable* a, const MdsTable* b, const int* mask, double* error,
                  double* scale) {
    *error = 0.0;
    *scale = 0.0;
    for_each_pair(a, b, mask, [&](double hd, double ld) {
        *error += (hd - ld) * (hd - ld);
        *scale += hd * hd;
    });
}

template <typename Better>
double best_pair(const MdsTable* table, const int* mask, int* first, int* second) {
    // With fewer than two rows, first and second are left untouched and 0 is returned.
    if (!table || !table->double_rows || table->rows < 2) {
        return 0.0;
    }
    double** rows = table->double_rows;
    // Seeds with pair (0, 1). The loop meets that pair again at i 1, j 0, but the strict
    // comparison keeps it, so on ties the earliest pair in (i, j) order wins.
    double best = distance_fn(rows[0], rows[1], mask, table->columns);
    *first = 0;
    *second = 1;
    for (int i = 1; i < table->rows; ++i) {
        for (int j = 0; j < i; ++j) {
            double d = distance_fn(rows[j], rows[i], mask, table->columns);
            if (Better()(d, best)) {
                best = d;
                *first = j;
                *second = i;
            }
        }
    }
    return best;
}

template <typename Better>
double best_earlier(const MdsTable* table, const int* mask, int i, int* partner, double start) {
    double best = start;
    if (!table || !table->double_rows || i < 0 || i >= table->rows) {
        return best;
    }
    double** rows = table->double_rows;
    for (int j = 0; j < i; ++j) {
        double d = distance_fn(rows[i], rows[j], mask, table->columns);
        // j == 0 takes the first earlier row whatever start is, so start comes back only for row 0
        // or an out-of-range i. The strict Better keeps the lowest index on ties.
        if (j == 0 || Better()(d, best)) {
            best = d;
            *partner = j;
        }
    }
    return best;
}

} // namespace

void select_layout_stress(int code) {
    // Codes 0 and 1 share Kruskal. Code 2 and anything unlisted fall to the default.
    switch (code) {
    case 0:
    case 1:
        layout_stress_fn = layout_stress_kruskal;
        break;
    case 3:
        layout_stress_fn = layout_stress_sammon;
        break;
    case 4:
        layout_stress_fn = layout_stress_jee;
        break;
    case 5:
        layout_stress_fn = layout_stress_jff;
        break;
    case 6:
        layout_stress_fn = layout_stress_jef;
        break;
    default:
        layout_stress_fn = layout_stress_relative;
    }
}

double layout_stress_kruskal(const MdsTable* a, const MdsTable* b, const int* mask) {
    if (!comparable(a, b)) {
        return 0.0;
    }
    double error, scale;
    squared_sums(a, b, mask, &error, &scale);
    // Stress-1 is the square root of squared error over squared data scale. For example, errors
    // summing to 1 over a scale of 100 give 0.1.
    return std::fabs(scale) <= kSmall ? 0.0 : std::sqrt(error / scale);
}

double layout_stress_sammon(const MdsTable* a, const MdsTable* b, const int* mask) {
    return weighted_by_data_distance(a, b, mask);
}

double layout_stress_relative(const MdsTable* a, const MdsTable* b, const int* mask) {
    if (!comparable(a, b)) {
        return 0.0;
    }
    double sum = 0.0;
    for_each_pair(a, b, mask, [&](double hd, double ld) {
        if (std::fabs(ld) > kSmall) { // coinciding points have no relative error
            sum += std::fabs(ld - hd) / ld;
        }
    });
    // Unlike Kruskal and Sammon, this sum is not divided by any scale, so it grows with the number
    // of pairs.
    return sum;
}

double layout_stress_jee(const MdsTable* a, const MdsTable* b, const int* mask) {
    if (!comparable(a, b)) {
        return 0.0;
    }
    double error, scale;
    squared_sums(a, b, mask, &error, &scale);
    // Uses the same sums as Kruskal without the square root, so the example there gives 0.01.
    return ratio_or_zero(error, scale);
}

double layout_stress_jff(const MdsTable* a, const MdsTable* b, const int* mask) {
    if (!comparable(a, b)) {
        return 0.0;
    }
    double sum = 0.0;
    for_each_pair(a, b, mask, [&](double hd, double ld) {
        // The error relative to the data distance, squared and summed over pairs with no
        // normalising.
        double relative = (ld - hd) / hd;
        sum += relative * relative;
    });
    return sum;
}

double layout_stress_jef(const MdsTable* a, const MdsTable* b, const int* mask) {
    // Computes the same quantity as layout_stress_sammon.
    return weighted_by_data_distance(a, b, mask);
}

double shepard_correlation(const MdsTable* a, const MdsTable* b, const int* mask) {
    if (!comparable(a, b)) {
        return 0.0;
    }
    // The means come from separate passes using the same masks as the loop below, so the three
    // sums are centred products.
    double mean_hd = mean_pair_distance(a, mask);
    double mean_ld = mean_pair_distance(b, display_mask);
    double sum_xy = 0.0, sum_xx = 0.0, sum_yy = 0.0;
    for_each_pair(a, b, mask, [&](double hd, double ld) {
        sum_xy += (hd - mean_hd) * (ld - mean_ld);
        sum_xx += (hd - mean_hd) * (hd - mean_hd);
        sum_yy += (ld - mean_ld) * (ld - mean_ld);
    });
    // The Pearson correlation of data distances with layout distances. It is 0 when either side
    // has no spread.
    return ratio_or_zero(sum_xy, std::sqrt(sum_xx) * std::sqrt(sum_yy));
}

double matrix_stress_kruskal(double** dist, const MdsTable* positions, long samples) {
    if (!dist || !positions || !positions->double_rows || positions->rows < 2) {
        return 0.0;
    }
    double** rows = positions->double_rows;
    int n = positions->rows;
    double error = 0.0, scale = 0.0;
    // The layout distance is plain Euclidean over all position columns, not distance_fn. The given
    // distance is read as dist[i][j] with j < i, the lower triangle.
    auto add_pair = [&](int i, int j) {
        double squared = 0.0;
        for (int k = 0; k < positions->columns; ++k) {
            double d = rows[i][k] - rows[j][k];
            squared += d * d;
        }
        double hd = dist[i][j];
        double ld = std::sqrt(squared);
        error += (hd - ld) * (hd - ld);
        scale += hd * hd;
    };
    if (samples <= 0) {
        for (int i = 1; i < n; ++i) {
            for (int j = 0; j < i; ++j) {
                add_pair(i, j);
            }
        }
    } else {
        for (long s = 0; s < samples; ++s) {
            // While UnitRandom stays below 1, i falls in 1..n-1 and j in 0..i-1, so each draw is a
            // lower-triangle pair. Pairs may repeat, and a pair with small i is drawn more often
            // than one with large i.
            int i = 1 + static_cast<int>(UnitRandom() * (n - 1));
            int j = static_cast<int>(UnitRandom() * i);
            add_pair(i, j);
        }
    }
    return std::fabs(scale) <= kSmall ? 0.0 : std::sqrt(error / scale);
}

double mean_pair_distance(const MdsTable* table, const int* mask) {
    if (!table || !table->double_rows || table->rows < 2) {
        return 0.0;
    }
    double sum = 0.0;
    for (int i = 1; i < table->rows; ++i) {
        for (int j = 0; j < i; ++j) {
            sum += distance_fn(table->double_rows[j], table->double_rows[i], mask, table->columns);
        }
    }
    // The pair count is computed in long so large row counts do not overflow int. For example, 4
    // rows give 6 pairs.
    long pairs = static_cast<long>(table->rows) * (table->rows - 1) / 2;
    return sum / static_cast<double>(pairs);
}

double farthest_pair(const MdsTable* table, const int* mask, int* first, int* second) {
    return best_pair<std::greater<double>>(table, mask, first, second);
}

double closest_pair(const MdsTable* table, const int* mask, int* first, int* second) {
    return best_pair<std::less<double>>(table, mask, first, second);
}

double nearest_earlier_point(const MdsTable* table, const int* mask, int i, int* partner) {
    // DBL_MAX and DBL_MIN only come back for row 0, because the forced first comparison replaces
    // them for any real row.
    return best_earlier<std::less<double>>(table, mask, i, partner, DBL_MAX);
}

double farthest_earlier_point(const MdsTable* table, const int* mask, int i, int* partner) {
    return best_earlier<std::greater<double>>(table, mask, i, partner, DBL_MIN);
}
