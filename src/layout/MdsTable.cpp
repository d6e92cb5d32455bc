/*
 * Tables of doubles or longs, each stored as one block of cells with an array of row pointers into
 * it, together with the arithmetic, statistics and column normalising done on them. table_new
 * builds each table these functions return as new, and table_free releases it; fill, copy, scale
 * and the normalisers work in place and return or change their argument. Arithmetic and statistics
 * read double_rows only, so a long table gives null or 0 there. table_normalize_columns runs
 * whichever normalize_fn select_normalize_function last chose.
 */
#include "layout/MdsTable.h"

#include "layout/MdsDistance.h"
#include "layout/MdsLocale.h"
#include "layout/MdsMemory.h"
#include "layout/MdsSmall.h"
#include "layout/MdsVector.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

// Unit variance until select_normalize_function picks another; every call of
// table_normalize_columns uses the same shared choice.
MdsNormalizeFn normalize_fn = normalize_unit_variance;

namespace {

// One array of row pointers into one block of cells, so a table is two allocations.
template <typename Cell> Cell** rows_new(int columns, int rows) {
    // Cells come zeroed from mcalloc. That is why the upper half of table_distances and every
    // fresh result start at 0.
    Cell** pointers = static_cast<Cell**>(mcalloc(static_cast<size_t>(rows), sizeof(Cell*)));
    // With no rows no block of cells is taken, and the pointer array is returned as mcalloc gave
    // it.
    if (!pointers || rows == 0) {
        return pointers;
    }
    // The cell count is worked out in size_t so that columns times rows is not limited to the
    // range of int.
    size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    Cell* block = static_cast<Cell*>(mcalloc(cells, sizeof(Cell)));
    if (!block) {
        mfree(pointers);
        return nullptr;
    }
    for (int i = 0; i < rows; ++i) {
        // Row i starts i * columns cells into the block; with 3 columns, row 2 starts at block +
        // 6. The rows are therefore contiguous, and row 0 is the block itself, which rows_free,
        // table_copy and table_clone rely on.
        pointers[i] = block + static_cast<size_t>(i) * columns;
    }
    return pointers;
}

template <typename Cell> void rows_free(Cell** pointers, int rows) {
    if (pointers) {
        // Row 0 starts the block of cells; a table without rows has no block.
        mfree(rows > 0 ? pointers[0] : nullptr);
        mfree(pointers);
    }
}

bool same_shape(const MdsTable* a, const MdsTable* b) {
    return a->columns == b->columns && a->rows == b->rows;
}

// Also false for a long table, so the column statistics and normalisers return 0 or do nothing on
// one.
bool valid_column(const MdsTable* table, int j) {
    return has_doubles(table) && j >= 0 && j < table->columns;
}

// Combines two double tables of one shape cell by cell into a new table. The result is null on a
// shape mismatch or when allocation fails.
template <typename Combine>
MdsTable* table_combine(const MdsTable* a, const MdsTable* b, Combine combine) {
    if (!has_doubles(a) || !has_doubles(b) || !same_shape(a, b)) {
        return nullptr;
    }
    MdsTable* result = table_new(a->columns, a->rows, MDS_TABLE_DOUBLE);
    if (result) {
        for (int i = 0; i < a->rows; ++i) {
            for (int j = 0; j < a->columns; ++j) {
                result->double_rows[i][j] = combine(a->double_rows[i][j], b->double_rows[i][j]);
            }
        }
    }
    return result;
}

} // namespace

MdsTable* table_new(int columns, int rows, int kind) {
    // Negative sizes are refused; zero rows or columns make an empty table.
    if (columns < 0 || rows < 0) {
        return nullptr;
    }
    MdsTable* table = static_cast<MdsTable*>(mcalloc(1, sizeof(MdsTable)));
    if (!table) {
        return nullptr;
    }
    table->kind = kind;
    table->columns = columns;
    table->rows = rows;
    // A kind other than the two named ones leaves both row arrays null and still returns the table
    // with its sizes.
    bool made = true;
    if (kind == MDS_TABLE_DOUBLE) {
        table->double_rows = rows_new<double>(columns, rows);
        made = table->double_rows != nullptr;
    } else if (kind == MDS_TABLE_LONG) {
        table->long_rows = rows_new<long>(columns, rows);
        made = table->long_rows != nullptr;
    }
    // When the cells cannot be allocated, the header is released so that nothing leaks.
    if (!made) {
        mfree(table);
        return nullptr;
    }
    return table;
}

void table_free(MdsTable* table) {
    if (table) {
        rows_free(table->double_rows, table->rows);
        rows_free(table->long_rows, table->rows);
        mfree(table);
    }
}

// Double cells take v; long cells take v converted toward zero, so 2.7 becomes 2 and -2.7 becomes
// -2.
MdsTable* table_fill(MdsTable* table, double v) {
    if (!table) {
        return nullptr;
    }
    for (int i = 0; i < table->rows; ++i) {
        for (int j = 0; j < table->columns; ++j) {
            if (table->double_rows) {
                table->double_rows[i][j] = v;
            } else if (table->long_rows) {
                table->long_rows[i][j] = static_cast<long>(v);
            }
        }
    }
    return table;
}

MdsTable* table_copy(MdsTable* dst, const MdsTable* src) {
    if (!has_doubles(dst) || !has_doubles(src) || !same_shape(dst, src)) {
        return nullptr;
    }
    if (dst->rows > 0) {
        // One memcpy of the whole block is enough because both tables keep their cells contiguous
        // from row 0.
        std::memcpy(dst->double_rows[0], src->double_rows[0],
                    sizeof(double) * static_cast<size_t>(dst->rows) * dst->columns);
    }
    return dst;
}

// The clone keeps the kind, so a long table is copied too. It is null when the source has no cells
// or allocation fails, and a table without rows is cloned without copying.
MdsTable* table_clone(const MdsTable* table) {
    if (!table || (!table->double_rows && !table->long_rows)) {
        return nullptr;
    }
    MdsTable* clone = table_new(table->columns, table->rows, table->kind);
    if (clone && table->rows > 0) {
        size_t cells = static_cast<size_t>(table->rows) * table->columns;
        if (table->double_rows) {
            std::memcpy(clone->double_rows[0], table->double_rows[0], sizeof(double) * cells);
        } else {
            std::memcpy(clone->long_rows[0], table->long_rows[0], sizeof(long) * cells);
        }
    }
    return clone;
}

void table_print(const MdsTable* table, const char* name) {
    if (!table) {
        return;
    }
    // Keeps the C locale in force while printing; long cells print as integers, double cells with
    // three decimals.
    ScopedCLocale c_locale;
    const char* rule = "###############################\n";
    std::printf("%s", rule);
    std::printf("%s\n", name ? name : "");
    std::printf("width = %ld, height = %ld\n", static_cast<long>(table->columns),
                static_cast<long>(table->rows));
    std::printf("%s", rule);
    for (int i = 0; i < table->rows; ++i) {
        for (int j = 0; j < table->columns; ++j) {
            if (table->long_rows) {
                std::printf("%ld ", table->long_rows[i][j]);
            } else if (table->double_rows) {
                std::printf("%5.3f ", table->double_rows[i][j]);
            }
        }
        std::printf("\n");
    }
}

MdsTable* table_multiply(const MdsTable* a, const MdsTable* b) {
    if (!has_doubles(a) || !has_doubles(b) || a->columns != b->rows) {
        return nullptr;
    }
    // The product has a's rows and b's columns. A 2-row, 3-column a times a 3-row, 4-column b
    // gives 2 rows of 4 columns; note that table_new takes columns before rows.
    MdsTable* product = table_new(b->columns, a->rows, MDS_TABLE_DOUBLE);
    if (product) {
        for (int i = 0; i < a->rows; ++i) {
            for (int j = 0; j < b->columns; ++j) {
                double sum = 0.0;
                for (int k = 0; k < a->columns; ++k) {
                    sum += a->double_rows[i][k] * b->double_rows[k][j];
                }
                product->double_rows[i][j] = sum;
            }
        }
    }
    return product;
}

MdsTable* table_scale(double x, MdsTable* table) {
    if (!has_doubles(table)) {
        return nullptr;
    }
    for (int i = 0; i < table->rows; ++i) {
        // Each row is scaled in place, with the same row as source and destination of
        // vector_scale.
        vector_scale(x, table->double_rows[i], table->columns, table->double_rows[i]);
    }
    return table;
}

MdsTable* table_transpose(const MdsTable* table) {
    if (!has_doubles(table)) {
        return nullptr;
    }
    // Rows and columns swap, so a table of 2 rows and 3 columns becomes one of 3 rows and 2
    // columns.
    MdsTable* transposed = table_new(table->rows, table->columns, MDS_TABLE_DOUBLE);
    if (transposed) {
        for (int i = 0; i < table->rows; ++i) {
            for (int j = 0; j < table->columns; ++j) {
                transposed->double_rows[j][i] = table->double_rows[i][j];
            }
        }
    }
    return transposed;
}

MdsTable* table_add(const MdsTable* a, const MdsTable* b) {
    return table_combine(a, b, [](double x, double y) { return x + y; });
}

MdsTable* table_subtract(const MdsTable* a, const MdsTable* b) {
    return table_combine(a, b, [](double x, double y) { return x - y; });
}

MdsTable* table_cross_product(const MdsTable* table) {
    if (!has_doubles(table)) {
        return nullptr;
    }
    // A columns x columns table whose cell (i, j) is the sum over rows of column i times column j,
    // that is the transpose times the table. It is symmetric.
    MdsTable* product = table_new(table->columns, table->columns, MDS_TABLE_DOUBLE);
    if (product) {
        for (int i = 0; i < table->columns; ++i) {
            for (int j = 0; j < table->columns; ++j) {
                double sum = 0.0;
                for (int r = 0; r < table->rows; ++r) {
                    sum += table->double_rows[r][i] * table->double_rows[r][j];
                }
                product->double_rows[i][j] = sum;
            }
        }
    }
    return product;
}

MdsTable* table_covariance(const MdsTable* table) {
    // The sums are divided by the row count without subtracting column means, so this is the
    // covariance only of columns already centred, for example by normalize_subtract_mean. With no
    // rows the cross product stays all zeros.
    MdsTable* product = table_cross_product(table);
    if (product && table->rows > 0) {
        table_scale(1.0 / table->rows, product);
    }
    return product;
}

MdsTable* table_square(const MdsTable* table) {
    // The table is passed as both operands, and the second value is ignored.
    return table_combine(table, table, [](double x, double) { return x * x; });
}

double table_sum(const MdsTable* table) {
    if (!has_doubles(table)) {
        return 0.0;
    }
    double sum = 0.0;
    for (int i = 0; i < table->rows; ++i) {
        for (int j = 0; j < table->columns; ++j) {
            sum += table->double_rows[i][j];
        }
    }
    return sum;
}

double table_mean(const MdsTable* table) {
    // The mean over every cell; an empty table gives 0 rather than dividing by zero.
    if (!has_doubles(table) || table->rows == 0 || table->columns == 0) {
        return 0.0;
    }
    return table_sum(table) / (static_cast<double>(table->rows) * table->columns);
}

void table_normalize_columns(MdsTable* table) {
    if (!has_doubles(table)) {
        return;
    }
    for (int j = 0; j < table->columns; ++j) {
        normalize_fn(table, j);
    }
}

MdsTable* table_distances(const MdsTable* table, const int* mask) {
    if (!has_doubles(table)) {
        return nullptr;
    }
    // Only cells below the diagonal are computed: n rows take n(n-1)/2 calls of distance_fn, so 4
    // rows take 6, and the mask limits which columns count.
    MdsTable* distances = table_new(table->rows, table->rows, MDS_TABLE_DOUBLE);
    if (distances) {
        double** rows = table->double_rows;
        for (int i = 0; i < table->rows; ++i) {
            for (int j = 0; j < i; ++j) {
                distances->double_rows[i][j] = distance_fn(rows[j], rows[i], mask, table->columns);
            }
        }
    }
    return distances;
}

double column_mean(const MdsTable* table, int j) {
    if (!valid_column(table, j) || table->rows == 0) {
        return 0.0;
    }
    double sum = 0.0;
    for (int i = 0; i < table->rows; ++i) {
        sum += table->double_rows[i][j];
    }
    return sum / table->rows;
}

double column_variance(const MdsTable* table, int j) {
    // The sample variance, divided by rows - 1, so fewer than two rows give 0. For a column 1, 2,
    // 3 the mean is 2 and the variance is (1 + 0 + 1) / 2 = 1.
    if (!valid_column(table, j) || table->rows < 2) {
        return 0.0;
    }
    double mean = column_mean(table, j);
    double sum = 0.0;
    for (int i = 0; i < table->rows; ++i) {
        double d = table->double_rows[i][j] - mean;
        sum += d * d;
    }
    return sum / (table->rows - 1);
}

double column_min(const MdsTable* table, int j) {
    if (!valid_column(table, j)) {
        return 0.0;
    }
    // A table without rows returns DBL_MAX here, and column_max returns -DBL_MAX.
    double lowest = DBL_MAX;
    for (int i = 0; i < table->rows; ++i) {
        if (table->double_rows[i][j] < lowest) {
            lowest = table->double_rows[i][j];
        }
    }
    return lowest;
}

double column_max(const MdsTable* table, int j) {
    if (!valid_column(table, j)) {
        return 0.0;
    }
    double highest = -DBL_MAX;
    for (int i = 0; i < table->rows; ++i) {
        if (table->double_rows[i][j] > highest) {
            highest = table->double_rows[i][j];
        }
    }
    return highest;
}

double column_median(const MdsTable* table, int j) {
    if (!valid_column(table, j)) {
        return 0.0;
    }
    // The column is copied out and every entry is enabled for vector_median; the result is 0 when
    // either allocation fails.
    double* column = vector_new(table->rows);
    int* mask = mask_new(table->rows);
    double median = 0.0;
    if (column && mask) {
        for (int i = 0; i < table->rows; ++i) {
            column[i] = table->double_rows[i][j];
        }
        median = vector_median(column, mask, table->rows);
    }
    mfree(column);
    mfree(mask);
    return median;
}

// The Pearson correlation of two columns, from -1 to 1; column values 1, 2, 3 against 2, 4, 6 give
// 1.
double column_correlation(const MdsTable* table, int j, int k) {
    if (!valid_column(table, j) || !valid_column(table, k)) {
        return 0.0;
    }
    double mean_x = column_mean(table, j);
    double mean_y = column_mean(table, k);
    double sum_xy = 0.0, sum_xx = 0.0, sum_yy = 0.0;
    for (int i = 0; i < table->rows; ++i) {
        double dx = table->double_rows[i][j] - mean_x;
        double dy = table->double_rows[i][k] - mean_y;
        sum_xy += dx * dy;
        sum_xx += dx * dx;
        sum_yy += dy * dy;
    }
    double denominator = std::sqrt(sum_xx) * std::sqrt(sum_yy);
    // A constant column makes the denominator vanish; such a pair gives 0 instead of a division by
    // zero.
    return std::fabs(denominator) <= kSmall ? 0.0 : sum_xy / denominator;
}

// Code 0 leaves columns as they are, 1 maps them to [0, 1], 2 centres them, and any other code
// makes them unit variance.
void select_normalize_function(int code) {
    switch (code) {
    case 0:
        normalize_fn = normalize_none;
        break;
    case 1:
        normalize_fn = normalize_scale;
        break;
    case 2:
        normalize_fn = normalize_subtract_mean;
        break;
    default:
        normalize_fn = normalize_unit_variance;
    }
}

void normalize_none(MdsTable*, int) {}

void normalize_scale(MdsTable* table, int column) {
    if (!valid_column(table, column)) {
        return;
    }
    double lowest = column_min(table, column);
    double span = column_max(table, column) - lowest;
    // Maps the column onto [0, 1]: values 2, 4, 6 have lowest 2 and span 4, and become 0, 0.5, 1.
    // A constant column is left unchanged.
    if (std::fabs(span) > kSmall) {
        for (int i = 0; i < table->rows; ++i) {
            table->double_rows[i][column] = (table->double_rows[i][column] - lowest) * (1.0 / span);
        }
    }
}

void normalize_subtract_mean(MdsTable* table, int column) {
    if (!valid_column(table, column)) {
        return;
    }
    double mean = column_mean(table, column);
    for (int i = 0; i < table->rows; ++i) {
        table->double_rows[i][column] -= mean;
    }
}

void normalize_unit_variance(MdsTable* table, int column) {
    if (!valid_column(table, column)) {
        return;
    }
    // Centring first means column_variance sees a zero mean. A column of 1, 2, 3 becomes -1, 0, 1
    // with deviation 1 and stays so. A constant column is only centred.
    normalize_subtract_mean(table, column);
    double deviation = std::sqrt(column_variance(table, column));
    if (std::fabs(deviation) > kSmall) {
        for (int i = 0; i < table->rows; ++i) {
            table->double_rows[i][column] *= 1.0 / deviation;
        }
    }
}
