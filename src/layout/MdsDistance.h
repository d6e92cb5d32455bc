#pragma once

// Selectable distance functions of the scaling library. The one distance_fn serves the
// data distances and the layout distances alike.

using MdsDistanceFn = double (*)(const double* a, const double* b, const int* mask, int count);
extern MdsDistanceFn distance_fn;

// Codes: 1 Manhattan, 2 cosine, 3 correlation, 4 Minkowski, any other Euclidean.
void select_distance_function(int code);

double distance_euclidean(const double* a, const double* b, const int* mask, int count);
double distance_manhattan(const double* a, const double* b, const int* mask, int count);
// Cosine and correlation return the similarity itself, not one minus it.
double distance_cosine(const double* a, const double* b, const int* mask, int count);
double distance_correlation(const double* a, const double* b, const int* mask, int count);
double distance_minkowski(const double* a, const double* b, const int* mask, int count);

// Exponent of the Minkowski distance; nothing in the library sets it.
extern double minkowski_exponent;

// Mask of the display dimensions (all ones), handed to every layout distance.
extern int* display_mask;
extern int display_mask_count;
// Replaces the display mask with count ones; it stays null when memory runs out.
void display_mask_new(int count);
