/*
 * Helpers on plain arrays of doubles with a count: elementwise operations writing into a caller's
 * dst, and reductions that skip entries whose mask is 0. Because each dst entry is written only
 * after it is read at the same index, dst may be one of the sources. Arrays come from mmalloc and
 * are released with mfree; vector_median sorts a scratch copy of the enabled entries with
 * vector_sort.
 */
#include "layout/MdsVector.h"

#include "basic/UnitRandom.h"
#include "layout/MdsMemory.h"
#include "layout/MdsSmall.h"

#include <cmath>
#include <functional>
#include <utility>

double* vector_new(int count) {
    // A negative count gives null.
    return count < 0 ? nullptr : static_cast<double*>(mmalloc(sizeof(double) * count));
}

void vector_zero(double* v, int count) {
    for (int k = 0; k < count; ++k) {
        v[k] = 0.0;
    }
}

void vector_copy(double* dst, const double* src, int count) {
    for (int k = 0; k < count; ++k) {
        dst[k] = src[k];
    }
}

void vector_scale(double x, const double* src, int count, double* dst) {
    for (int k = 0; k < count; ++k) {
        dst[k] = x * src[k];
    }
}

void vector_divide(double x, const double* src, int count, double* dst) {
    if (std::fabs(x) > kSmall) {
        vector_scale(1.0 / x, src, count, dst);
    }
}

void vector_add(const double* a, const double* b, int count, double* dst) {
    for (int k = 0; k < count; ++k) {
        dst[k] = a[k] + b[k];
    }
}

void vector_subtract(const double* a, const double* b, int count, double* dst) {
    for (int k = 0; k < count; ++k) {
        dst[k] = a[k] - b[k];
    }
}

// Only enabled entries count, so a fully masked vector has norm 0.
double vector_norm(const double* v, const int* mask, int count) {
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
        if (mask[k]) {
            sum += v[k] * v[k];
        }
    }
    return std::sqrt(sum);
}

void vector_normalize(const double* src, const int* mask, int count, double* dst) {
    double norm = vector_norm(src, mask, count);
    // A norm at most kSmall is replaced by 1e-5 to avoid dividing by zero. Every entry is divided,
    // masked ones included, although only enabled ones made up the norm.
    if (std::fabs(norm) <= kSmall) {
        norm = 1e-5;
    }
    for (int k = 0; k < count; ++k) {
        dst[k] = src[k] / norm;
    }
}

double vector_mean(const double* v, const int* mask, int count) {
    double sum = 0.0;
    int enabled = 0;
    for (int k = 0; k < count; ++k) {
        if (mask[k]) {
            sum += v[k];
            ++enabled;
        }
    }
    return enabled ? sum / enabled : 0.0;
}

namespace {

// The strict comparison keeps the first of equal entries. When none is enabled the index is 0, so
// vector_min and vector_max then read v[0] whatever its mask.
template <typename Better> int vector_arg_best(const double* v, const int* mask, int count) {
    int best = -1;
    for (int k = 0; k < count; ++k) {
        if (mask[k] && (best < 0 || Better()(v[k], v[best]))) {
            best = k;
        }
    }
    return best < 0 ? 0 : best;
}

} // namespace

int vector_argmin(const double* v, const int* mask, int count) {
    return vector_arg_best<std::less<double>>(v, mask, count);
}

int vector_argmax(const double* v, const int* mask, int count) {
    return vector_arg_best<std::greater<double>>(v, mask, count);
}

double vector_min(const double* v, const int* mask, int count) {
    return v[vector_argmin(v, mask, count)];
}

double vector_max(const double* v, const int* mask, int count) {
    return v[vector_argmax(v, mask, count)];
}

// The enabled entries are sorted in a scratch copy. An odd count takes the middle value, and an
// even count the mean of the two middle ones: 1, 3, 5, 7 gives (3 + 5) / 2 = 4. No enabled
// entries, or a failed allocation, give 0.
double vector_median(const double* v, const int* mask, int count) {
    double* scratch = vector_new(count);
    if (!scratch) {
        return 0.0;
    }
    int m = 0;
    for (int k = 0; k < count; ++k) {
        if (mask[k]) {
            scratch[m++] = v[k];
        }
    }
    vector_sort(scratch, m);
    double median = 0.0;
    if (m % 2 == 1) {
        median = scratch[(m - 1) / 2];
    } else if (m > 0) {
        median = (scratch[m / 2 - 1] + scratch[m / 2]) / 2.0;
    }
    mfree(scratch);
    return median;
}

// Ascending selection sort: each pass moves the largest of the first i entries to place i - 1, so
// 3, 1, 2 becomes 3 at the end, then 2 before it, giving 1, 2, 3.
void vector_sort(double* v, int count) {
    for (int i = count; i >= 1; --i) {
        int largest = 0;
        for (int k = 1; k < i; ++k) {
            if (v[k] > v[largest]) {
                largest = k;
            }
        }
        std::swap(v[largest], v[i - 1]);
    }
}

void vector_random(double* v, int count) {
    for (int k = 0; k < count; ++k) {
        v[k] = 2.0 * UnitRandom() - 1.0;
    }
}

int* mask_new(int count) {
    int* mask = count < 0 ? nullptr : static_cast<int*>(mmalloc(sizeof(int) * count));
    if (mask) {
        for (int k = 0; k < count; ++k) {
            mask[k] = 1;
        }
    }
    return mask;
}
