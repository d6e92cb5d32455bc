/*
 * Holds the library-wide distance strategy. select_distance_function stores one of five masked
 * distance functions in distance_fn, and callers invoke it on two coordinate arrays, summing only
 * the entries whose mask flag is nonzero. The display mask and the Minkowski exponent are shared
 * globals read by those calls.
 */
#include "layout/MdsDistance.h"

#include "layout/MdsMemory.h"
#include "layout/MdsSmall.h"
#include "layout/MdsVector.h"

#include <cmath>

// Euclidean until select_distance_function picks another, so a library that never selects one
// still measures distances.
MdsDistanceFn distance_fn = distance_euclidean;
double minkowski_exponent = 0.0;
int* display_mask = nullptr;
int display_mask_count = 0;

namespace {

// A norm at or below kSmall becomes 1e-4. A zero vector then has a dot product of 0, so the cosine
// is 0 rather than a division by zero.
double floored_norm(const double* v, const int* mask, int count) {
    double norm = vector_norm(v, mask, count);
    return std::fabs(norm) <= kSmall ? 1e-4 : norm;
}

} // namespace

// Any code outside 1 to 4, including 0 and negative codes, falls back to Euclidean.
void select_distance_function(int code) {
    switch (code) {
    case 1:
        distance_fn = distance_manhattan;
        break;
    case 2:
        distance_fn = distance_cosine;
        break;
    case 3:
        distance_fn = distance_correlation;
        break;
    case 4:
        distance_fn = distance_minkowski;
        break;
    default:
        distance_fn = distance_euclidean;
    }
}

double distance_euclidean(const double* a, const double* b, const int* mask, int count) {
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
        if (mask[k]) {
            double d = a[k] - b[k];
            sum += d * d;
        }
    }
    return std::sqrt(sum);
}

double distance_manhattan(const double* a, const double* b, const int* mask, int count) {
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
        if (mask[k]) {
            sum += std::fabs(a[k] - b[k]);
        }
    }
    return sum;
}

double distance_cosine(const double* a, const double* b, const int* mask, int count) {
    double dot = 0.0;
    for (int k = 0; k < count; ++k) {
        if (mask[k]) {
            dot += a[k] * b[k];
        }
    }
    return dot / (floored_norm(a, mask, count) * floored_norm(b, mask, count));
}

double distance_correlation(const double* a, const double* b, const int* mask, int count) {
    double mean_a = vector_mean(a, mask, count);
    double mean_b = vector_mean(b, mask, count);
    double sum_ab = 0.0, sum_aa = 0.0, sum_bb = 0.0;
    for (int k = 0; k < count; ++k) {
        if (mask[k]) {
            double da = a[k] - mean_a;
            double db = b[k] - mean_b;
            sum_ab += da * db;
            sum_aa += da * da;
            sum_bb += db * db;
        }
    }
    double denominator = std::sqrt(sum_aa) * std::sqrt(sum_bb);
    // When either vector is constant over the masked entries, its deviation sum is zero, so 0 is
    // returned instead of dividing by zero.
    return std::fabs(denominator) <= kSmall ? 0.0 : sum_ab / denominator;
}

double distance_minkowski(const double* a, const double* b, const int* mask, int count) {
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
        if (mask[k]) {
            sum += std::pow(std::fabs(a[k] - b[k]), minkowski_exponent);
        }
    }
    return std::pow(sum, 1.0 / minkowski_exponent);
}

void display_mask_new(int count) {
    mfree(display_mask);
    display_mask = mask_new(count);
    // The count drops to 0 when the allocation fails, so display_mask_count never claims entries
    // that a null mask lacks. The old mask is freed first either way.
    display_mask_count = display_mask ? count : 0;
}
