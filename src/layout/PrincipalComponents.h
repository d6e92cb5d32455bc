#pragma once

// Principal components of a table of items (rows) over dimensions (columns), on tables and
// vectors indexed from 0.

// A table of rows x columns doubles as an array of row pointers; null when memory runs out.
double** pca_table_new(int rows, int columns);
void pca_table_free(double** table, int rows);
double* pca_vector_new(int n);
void pca_vector_free(double* v);

// Standardises every column of data in place (mean 0, and divided by sqrt(items) times its
// population deviation, a deviation of 0.005 or less counting as 1.0) and writes the
// correlation matrix of the columns into out[dims][dims].
void correlation_matrix(double** data, int items, int dims, double** out);

// Householder reduction of the symmetric a[n][n] to tridiagonal form: the diagonal into d, the
// sub-diagonal into e[1..n-1] (e[0] = 0), and the orthogonal transformation left in a.
void householder_tridiagonal(double** a, int n, double* d, double* e);

// QL iteration with implicit shifts on the tridiagonal (d, e) from householder_tridiagonal,
// with z its transformation: the eigenvalues into d, unsorted, and the eigenvectors into the
// columns of z. False when one eigenvalue needs more than 30 shifts (d and z then partial).
bool tridiagonal_ql(double* d, double* e, int n, double** z);

// Projects the items on the first components: out[j][i] is item i on the eigenvector with the
// j-th largest eigenvalue, with max[j] and min[j] its range. Standardises data as
// correlation_matrix does. False, with nothing written, for fewer than one item or dimension,
// components outside 0..dims, a value that is not finite (data then untouched), lack of memory or
// no convergence.
bool pca_project(int items, int dims, double** data, int components, double** out, double* max,
                 double* min);
// The same, and the eigenvector of the largest eigenvalue into axis[0..dims-1].
bool pca_project_axis(int items, int dims, double** data, int components, double** out, double* max,
                      double* min, double* axis);
