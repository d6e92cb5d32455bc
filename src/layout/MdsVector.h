#pragma once

// Vectors of the scaling library: plain arrays of doubles with a count. A mask holds
// one int per entry; 0 leaves the entry out of a norm, mean, search or distance.

double* vector_new(int count);
void vector_zero(double* v, int count);
void vector_copy(double* dst, const double* src, int count);
void vector_scale(double x, const double* src, int count, double* dst);
// dst := src / x, or nothing when x is at most 1e-8 in absolute value.
void vector_divide(double x, const double* src, int count, double* dst);
void vector_add(const double* a, const double* b, int count, double* dst);
void vector_subtract(const double* a, const double* b, int count, double* dst);
double vector_norm(const double* v, const int* mask, int count);
void vector_normalize(const double* src, const int* mask, int count, double* dst);
double vector_mean(const double* v, const int* mask, int count);
// Index of the smallest (largest) enabled entry, the first on ties; 0 when none is enabled.
int vector_argmin(const double* v, const int* mask, int count);
int vector_argmax(const double* v, const int* mask, int count);
double vector_min(const double* v, const int* mask, int count);
double vector_max(const double* v, const int* mask, int count);
double vector_median(const double* v, const int* mask, int count);
void vector_sort(double* v, int count);
// Each entry 2u - 1 with u uniform in [0, 1).
void vector_random(double* v, int count);

// An int array of count ones; null when memory runs out.
int* mask_new(int count);
