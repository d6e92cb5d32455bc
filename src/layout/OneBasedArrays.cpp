/*
 * Allocates vectors and matrices whose handed-out pointer is the address of index 0, from malloc'd
 * blocks stretched to include index 0, and frees them by working the block's start back out of the
 * low index. A matrix is one block of row pointers plus one block per row; the views allocate only
 * row pointers into storage that already exists. Every allocation failure, and every view whose
 * index-0 address would leave its storage, ends the process through nr_error, so no caller sees
 * null.
 */
#include "layout/OneBasedArrays.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The first index that a block for [first, last] covers: index 0 is always inside it.
long block_low(long first) {
    // For first = 1 the block starts at 0, one extra element; for first = -3 it starts at -3.
    return std::min(first, 0L);
}

// The number of elements of a block for [first, last]; false when the bytes would overflow.
bool block_count(long first, long last, size_t elementSize, size_t& count) {
    // [1, 10] gives 10 - 0 + 1 = 11 elements; [-3, -1] gives 0 - (-3) + 1 = 4, covering -3 to 0.
    long extent;
    if (__builtin_sub_overflow(std::max(last, 0L), block_low(first), &extent) ||
        __builtin_add_overflow(extent, 1L, &extent)) {
        return false;
    }
    size_t bytes;
    count = static_cast<size_t>(extent);
    return !__builtin_mul_overflow(count, elementSize, &bytes);
}

// The address of index 0 of a new block for [first, last]; null when it cannot be had.
template <typename T> T* new_block(long first, long last) {
    size_t count;
    if (!block_count(first, last, sizeof(T), count)) {
        return nullptr;
    }
    T* block = static_cast<T*>(std::malloc(count * sizeof(T)));
    // Moves from the block's start to index 0: for first = -3 that is block + 3.
    return block ? block - block_low(first) : nullptr;
}

template <typename T> void free_block(T* zero, long first) {
    // first must be the low index the block was made with, or the pointer freed is not malloc's.
    std::free(zero + block_low(first));
}

template <typename T> void free_rows(T** m, long nrl, long lastRow, long ncl) {
    // Running down from lastRow lets new_matrix release just the rows made before a failed one,
    // then the pointer block.
    for (long i = lastRow; i >= nrl; --i) {
        free_block(m[i], ncl);
    }
    free_block(m, nrl);
}

template <typename T> T* checked_block(long first, long last, const char* failure) {
    T* v = new_block<T>(first, last);
    if (!v) {
        nr_error(failure);
    }
    return v;
}

template <typename T>
T** new_matrix(long nrl, long nrh, long ncl, long nch, const char* rowsFailure,
               const char* rowFailure) {
    T** m = checked_block<T*>(nrl, nrh, rowsFailure);
    for (long i = nrl; i <= nrh; ++i) {
        // Unchecked, so the rows already made can be released before the process ends.
        m[i] = new_block<T>(ncl, nch);
        if (!m[i]) {
            free_rows(m, nrl, i - 1, ncl);
            nr_error(rowFailure);
        }
    }
    return m;
}

// Whether a pointer moved by offset from index 0 of a row stays between two addresses known
// to be valid: index 0 or element low below, index 0 or one past element high above.
bool offset_inside(long offset, long low, long high) {
    // A view of columns 2..5 re-indexed from 1 has offset 1, inside [0, 6].
    return offset >= std::min(low, 0L) && offset <= std::max(high + 1, 0L);
}

} // namespace

void nr_error(const char* message) {
    std::fprintf(stderr, "Numerical Recipes run-time error...\n");
    std::fprintf(stderr, "%s\n", message);
    std::fprintf(stderr, "...now exiting to system...\n");
    std::exit(1);
}

float* vector(long nl, long nh) {
    return checked_block<float>(nl, nh, "allocation failure in vector()");
}

int* ivector(long nl, long nh) {
    return checked_block<int>(nl, nh, "allocation failure in ivector()");
}

double* dvector(long nl, long nh) {
    return checked_block<double>(nl, nh, "allocation failure in dvector()");
}

float** matrix(long nrl, long nrh, long ncl, long nch) {
    return new_matrix<float>(nrl, nrh, ncl, nch, "allocation failure 1 in matrix()",
                             "allocation failure 2 in matrix()");
}

double** dmatrix(long nrl, long nrh, long ncl, long nch) {
    return new_matrix<double>(nrl, nrh, ncl, nch, "allocation failure 1 in dmatrix()",
                              "allocation failure 2 in dmatrix()");
}

int** imatrix(long nrl, long nrh, long ncl, long nch) {
    return new_matrix<int>(nrl, nrh, ncl, nch, "allocation failure 1 in imatrix()",
                           "allocation failure 2 in imatrix()");
}

float** submatrix(float** a, long oldrl, long oldrh, long oldcl, long oldch, long newrl,
                  long newcl) {
    // View column c of row j is a[j][c + offset], so newcl lands on oldcl.
    long offset = oldcl - newcl;
    if (!offset_inside(offset, oldcl, oldch)) {
        nr_error("column indices of submatrix() would address outside the matrix");
    }
    // The view has as many rows as the range viewed: rows 3..5 from newrl 1 become 1..3.
    long newrh = newrl + (oldrh - oldrl);
    float** m = checked_block<float*>(newrl, newrh, "allocation failure in submatrix()");
    for (long i = newrl, j = oldrl; j <= oldrh; ++i, ++j) {
        m[i] = a[j] + offset;
    }
    return m;
}

float** convert_matrix(float* a, long nrl, long nrh, long ncl, long nch) {
    // With ncl = 1 the first row's index 0 would be a - 1, before the array.
    if (ncl > 0 || nch < -1) {
        nr_error("column indices of convert_matrix() would address outside the array");
    }
    long columns = nch - ncl + 1;
    float** m = checked_block<float*>(nrl, nrh, "allocation failure in convert_matrix()");
    for (long i = nrl, j = 0; i <= nrh; ++i, ++j) {
        // Row j's index 0 lies j * columns - ncl floats into a: with ncl = 0 and 4 columns, row j
        // starts at a + 4j.
        m[i] = a + (j * columns - ncl);
    }
    return m;
}

// The high index is not needed: the block's start follows from nl alone.
void free_vector(float* v, long nl, long) {
    free_block(v, nl);
}

void free_ivector(int* v, long nl, long) {
    free_block(v, nl);
}

void free_dvector(double* v, long nl, long) {
    free_block(v, nl);
}

void free_matrix(float** m, long nrl, long nrh, long ncl, long) {
    free_rows(m, nrl, nrh, ncl);
}

void free_dmatrix(double** m, long nrl, long nrh, long ncl, long) {
    free_rows(m, nrl, nrh, ncl);
}

void free_imatrix(int** m, long nrl, long nrh, long ncl, long) {
    free_rows(m, nrl, nrh, ncl);
}

// Only the row-pointer block is released; the rows viewed stay with their matrix or array.
void free_submatrix(float** b, long nrl, long, long, long) {
    free_block(b, nrl);
}

void free_convert_matrix(float** b, long nrl, long, long, long) {
    free_block(b, nrl);
}
