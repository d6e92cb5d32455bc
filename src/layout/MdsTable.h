#pragma once

// The table of the scaling library: one row per point, one column per dimension (data,
// positions) or per bond slot (bond tables). A table holds doubles or longs, never both.
// Operations on a null table, or on one without rows of the kind they need, return null,
// 0 or do nothing.

enum MdsTableKind { MDS_TABLE_DOUBLE = 0, MDS_TABLE_LONG = 4 };

struct MdsTable {
    int kind;
    int columns;
    int rows;
    double** double_rows; // null for a long table
    long** long_rows;     // null for a double table
};

// A table, and one of doubles.
inline bool has_doubles(const MdsTable* table) {
    return table && table->double_rows;
}

MdsTable* table_new(int columns, int rows, int kind);
void table_free(MdsTable* table);
MdsTable* table_fill(MdsTable* table, double v);
MdsTable* table_copy(MdsTable* dst, const MdsTable* src);
MdsTable* table_clone(const MdsTable* table);
void table_print(const MdsTable* table, const char* name);
MdsTable* table_multiply(const MdsTable* a, const MdsTable* b);
MdsTable* table_scale(double x, MdsTable* table);
MdsTable* table_transpose(const MdsTable* table);
MdsTable* table_add(const MdsTable* a, const MdsTable* b);
MdsTable* table_subtract(const MdsTable* a, const MdsTable* b);
MdsTable* table_cross_product(const MdsTable* table);
MdsTable* table_covariance(const MdsTable* table);
MdsTable* table_square(const MdsTable* table);
double table_sum(const MdsTable* table);
double table_mean(const MdsTable* table);
// normalize_fn on every column.
void table_normalize_columns(MdsTable* table);
// Rows x rows; cell (i, j) for j < i holds distance_fn (row j, row i), the others 0.
MdsTable* table_distances(const MdsTable* table, const int* mask);

// Column statistics; 0 for a null table or a column outside the table.
double column_mean(const MdsTable* table, int j);
double column_variance(const MdsTable* table, int j);
double column_min(const MdsTable* table, int j);
double column_max(const MdsTable* table, int j);
double column_median(const MdsTable* table, int j);
double column_correlation(const MdsTable* table, int j, int k);

// Column normalisers, each in place on one column; selected into normalize_fn by code.
using MdsNormalizeFn = void (*)(MdsTable* table, int column);
extern MdsNormalizeFn normalize_fn;
void select_normalize_function(int code);
void normalize_none(MdsTable* table, int column);
void normalize_scale(MdsTable* table, int column);
void normalize_subtract_mean(MdsTable* table, int column);
void normalize_unit_variance(MdsTable* table, int column);
