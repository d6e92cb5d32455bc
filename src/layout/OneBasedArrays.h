#pragma once

// Vectors and matrices addressed from any index range, most often from 1, for the eigen
// routines. A vector for [nl, nh] is indexed v[nl] to v[nh]; a matrix is an array of row
// pointers indexed m[nrl] to m[nrh], each row indexed from ncl to nch.
//
// The pointer handed out is the address of index 0. Pointing below or past an allocation is
// undefined behaviour, so every block also covers index 0: for the usual range from 1 that is
// one extra element in front. The views (submatrix, convert_matrix) only re-index ranges for
// which the address of index 0 stays inside the storage they view.
//
// Allocation failure ends the process through nr_error.

// Writes the message between the module's two notice lines to the standard error stream and
// ends the process with exit code 1.
[[noreturn]] void nr_error(const char* message);

float* vector(long nl, long nh);
int* ivector(long nl, long nh);
double* dvector(long nl, long nh);
float** matrix(long nrl, long nrh, long ncl, long nch);
double** dmatrix(long nrl, long nrh, long ncl, long nch);
int** imatrix(long nrl, long nrh, long ncl, long nch);

// New row pointers onto rows oldrl..oldrh and columns oldcl..oldch of a, re-indexed from
// newrl and newcl; the rows stay those of a.
float** submatrix(float** a, long oldrl, long oldrh, long oldcl, long oldch, long newrl,
                  long newcl);
// Row pointers over a flat array of (nrh - nrl + 1) x (nch - ncl + 1) floats, row by row. The
// columns must satisfy ncl <= 0 <= nch + 1, or the first or last row would point outside a.
float** convert_matrix(float* a, long nrl, long nrh, long ncl, long nch);

void free_vector(float* v, long nl, long nh);
void free_ivector(int* v, long nl, long nh);
void free_dvector(double* v, long nl, long nh);
void free_matrix(float** m, long nrl, long nrh, long ncl, long nch);
void free_dmatrix(double** m, long nrl, long nrh, long ncl, long nch);
void free_imatrix(int** m, long nrl, long nrh, long ncl, long nch);
// Release the row pointers only.
void free_submatrix(float** b, long nrl, long nrh, long ncl, long nch);
void free_convert_matrix(float** b, long nrl, long nrh, long ncl, long nch);
