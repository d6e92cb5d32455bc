#pragma once

// Eigen-decomposition of a real symmetric matrix by the cyclic Jacobi method, on vectors and
// matrices indexed from 1 (see OneBasedArrays.h).

// Eigenvalues of a[1..n][1..n] into d[1..n], the normalised eigenvectors into the columns of
// v[1..n][1..n] and the number of rotations into nrot. Reads the upper triangle with the
// diagonal; the strict upper triangle is destroyed, the diagonal and lower triangle are kept.
// False, with nothing touched, when an entry read is not finite; false also when 50 sweeps did
// not clear the off-diagonal, leaving the values of the last sweep.
bool jacobi_rotate(double** a, int n, double* d, double** v, int* nrot);

// Sorts d[1..n] into descending order, moving the columns of v with it; of equal values the
// later one comes first.
void sort_eigenpairs(double* d, double** v, int n);
