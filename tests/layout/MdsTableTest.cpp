/*
 * Exercises the dense table type and the helpers built on it: creation by kind, copying,
 * arithmetic, column statistics, normalisers, pairwise distances and printing, then masked vector
 * operations, the selectable distance and stress functions, pair searches and matrix stress.
 * table_of builds double tables from nested lists and cells turns them back into nested vectors,
 * so results can be compared whole. The distance, normaliser and stress choices are global
 * selections, so tests pick the one they need first and some put a choice back before they end.
 */
#include "layout/MdsTable.h"
#include "MdsTestSupport.h"
#include "basic/UnitRandom.h"
#include "layout/MdsDistance.h"
#include "layout/MdsMeasures.h"
#include "layout/MdsVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// The first row sets the column count and every row is expected to have that length; table_new
// takes columns first, then rows.
MdsTable* table_of(std::initializer_list<std::initializer_list<double>> rows) {
    int columns = static_cast<int>(rows.begin()->size());
    MdsTable* table = table_new(columns, static_cast<int>(rows.size()), MDS_TABLE_DOUBLE);
    int i = 0;
    for (const auto& row : rows) {
        int j = 0;
        for (double value : row) {
            table->double_rows[i][j++] = value;
        }
        ++i;
    }
    return table;
}

std::vector<std::vector<double>> cells(const MdsTable* table) {
    std::vector<std::vector<double>> result;
    for (int i = 0; i < table->rows; ++i) {
        result.emplace_back(table->double_rows[i], table->double_rows[i] + table->columns);
    }
    return result;
}

using Cells = std::vector<std::vector<double>>;

} // namespace

TEST(MdsTable, KindsShapesAndRelease) {
    // Comparing the counter before and after shows that table_free releases every kind, including
    // unknown kind 7 and a table with no rows.
    size_t before = memory_in_use();
    MdsTable* doubles = table_new(3, 2, MDS_TABLE_DOUBLE);
    MdsTable* longs = table_new(3, 2, MDS_TABLE_LONG);
    MdsTable* neither = table_new(3, 2, 7);
    MdsTable* empty = table_new(3, 0, MDS_TABLE_DOUBLE);
    EXPECT_EQ(cells(doubles), Cells(2, std::vector<double>(3, 0.0)));
    EXPECT_EQ(longs->double_rows, nullptr);
    EXPECT_EQ(longs->long_rows[1][2], 0);
    EXPECT_EQ(neither->double_rows, nullptr);
    EXPECT_EQ(neither->long_rows, nullptr);
    // A negative width yields no table at all.
    EXPECT_EQ(table_new(-1, 2, MDS_TABLE_DOUBLE), nullptr);
    // An empty table gives 0 for both sum and mean instead of dividing by zero.
    EXPECT_EQ(table_sum(empty), 0);
    EXPECT_EQ(table_mean(empty), 0);
    // table_fill returns its table, so it can feed table_clone directly, and the clone carries the
    // long cells.
    MdsTable* long_clone = table_clone(table_fill(longs, 4));
    EXPECT_EQ(long_clone->long_rows[1][2], 4);
    for (MdsTable* table : {doubles, longs, neither, empty, long_clone}) {
        table_free(table);
    }
    EXPECT_EQ(memory_in_use(), before);
}

TEST(MdsTable, CopyNeedsEqualShapes) {
    MdsTable* a = table_of({{1, 2}, {3, 4}});
    MdsTable* b = table_of({{0, 0, 0}, {0, 0, 0}});
    // A 2 x 2 source does not fit a 3 x 2 destination: the result is null and the destination
    // keeps its zeros.
    EXPECT_EQ(table_copy(b, a), nullptr);
    EXPECT_EQ(cells(b), Cells(2, std::vector<double>(3, 0.0)));
    MdsTable* c = table_new(2, 2, MDS_TABLE_DOUBLE);
    EXPECT_EQ(table_copy(c, a), c);
    EXPECT_EQ(cells(c), cells(a));
    for (MdsTable* table : {a, b, c}) {
        table_free(table);
    }
}

TEST(MdsTable, Arithmetic) {
    MdsTable* a = table_of({{1, 2}, {3, 4}, {5, 6}});
    MdsTable* b = table_of({{1, 0, 2}, {0, 1, 3}});
    // A 3 x 2 table times a 2 x 3 table gives 3 x 3; e.g. row {5, 6} against column {2, 3} is 10 +
    // 18 = 28. Squaring a fails because its 2 columns do not match its 3 rows.
    MdsTable* product = table_multiply(a, b);
    EXPECT_EQ(cells(product), (Cells{{1, 2, 8}, {3, 4, 18}, {5, 6, 28}}));
    EXPECT_EQ(table_multiply(a, a), nullptr);
    MdsTable* transposed = table_transpose(a);
    EXPECT_EQ(cells(transposed), (Cells{{1, 3, 5}, {2, 4, 6}}));
    MdsTable* sum = table_add(a, a);
    MdsTable* difference = table_subtract(sum, a);
    EXPECT_EQ(cells(difference), cells(a));
    EXPECT_EQ(table_add(a, b), nullptr);
    MdsTable* squares = table_square(a);
    EXPECT_EQ(cells(squares), (Cells{{1, 4}, {9, 16}, {25, 36}}));
    // The cross product is the transpose times the table: 1 + 9 + 25 = 35 for column 0 with
    // itself, 2 + 12 + 30 = 44 across columns, 4 + 16 + 36 = 56 for column 1.
    MdsTable* cross = table_cross_product(a);
    EXPECT_EQ(cells(cross), (Cells{{35, 44}, {44, 56}}));
    MdsTable* covariance = table_covariance(a);
    // 44 / 3 is the uncentred cross product divided by the 3 rows.
    EXPECT_DOUBLE_EQ(covariance->double_rows[0][1], 44.0 / 3);
    EXPECT_EQ(table_sum(a), 21);
    EXPECT_EQ(table_mean(a), 3.5);
    // The cells of a come to 21, so the mean over its 6 cells is 3.5; table_scale returns the
    // scaled table for direct use.
    EXPECT_EQ(cells(table_scale(2, squares)), (Cells{{2, 8}, {18, 32}, {50, 72}}));
    for (MdsTable* table :
         {a, b, product, transposed, sum, difference, squares, cross, covariance}) {
        table_free(table);
    }
}

TEST(MdsTable, ColumnStatistics) {
    MdsTable* t = table_of({{-3, 1, 2}, {-1, 2, 4}, {-2, 3, 6}, {-8, 4, 1}});
    // Column 1 {1, 2, 3, 4} has squared deviations summing to 5, and 5 / 3 divides by n - 1. With
    // an even count the median averages the middle two, so column 2 sorted {1, 2, 4, 6} gives 3.
    // Column 3 lies past the last column and, like a null table, yields 0.
    EXPECT_EQ(column_max(t, 0), -1);
    EXPECT_EQ(column_min(t, 0), -8);
    EXPECT_EQ(column_mean(t, 1), 2.5);
    EXPECT_DOUBLE_EQ(column_variance(t, 1), 5.0 / 3);
    EXPECT_EQ(column_median(t, 1), 2.5);
    EXPECT_EQ(column_median(t, 2), 3);
    EXPECT_DOUBLE_EQ(column_correlation(t, 1, 1), 1.0);
    EXPECT_EQ(column_mean(t, 3), 0);
    EXPECT_EQ(column_max(nullptr, 0), 0);
    table_free(t);
}

TEST(MdsTable, Normalisers) {
    MdsTable* t = table_of({{5, 1, 2}, {5, 2, 4}, {5, 3, 9}});
    // Code 1 maps column 1 {1, 2, 3} onto {0, 0.5, 1}; the constant column keeps its value 5.
    select_normalize_function(1);
    normalize_fn(t, 0); // constant: unchanged
    normalize_fn(t, 1);
    EXPECT_EQ(cells(t)[0][0], 5);
    EXPECT_EQ(column_max(t, 1), 1.0);
    EXPECT_EQ(column_min(t, 1), 0.0);
    // Code 3 centres each column and scales it to unit variance, but a constant column can only be
    // centred, so its 5s become 0.
    select_normalize_function(3);
    table_normalize_columns(t);
    EXPECT_EQ(cells(t)[2][0], 0); // constant: only centred
    EXPECT_NEAR(column_mean(t, 2), 0, 1e-15);
    EXPECT_NEAR(column_variance(t, 2), 1, 1e-12);
    select_normalize_function(2);
    EXPECT_EQ(normalize_fn, normalize_subtract_mean);
    select_normalize_function(0);
    EXPECT_EQ(normalize_fn, normalize_none);
    // Leaves code 3 selected, since the normaliser is shared by every later test.
    select_normalize_function(3);
    table_free(t);
}

TEST(MdsTable, DistancesFillTheLowerTriangle) {
    MdsTable* t = table_of({{0, 0}, {3, 4}, {6, 8}});
    int mask[] = {1, 1};
    select_distance_function(0);
    // Only entries below the diagonal are filled: (0,0) to (3,4) is 5 and to (6,8) is 10, while
    // the diagonal and upper part stay 0.
    MdsTable* d = table_distances(t, mask);
    EXPECT_EQ(cells(d), (Cells{{0, 0, 0}, {5, 0, 0}, {10, 5, 0}}));
    table_free(d);
    table_free(t);
}

TEST(MdsTable, PrintShowsShapeAndCells) {
    MdsTable* t = table_of({{1, 2.5}});
    MdsTable* l = table_new(2, 1, MDS_TABLE_LONG);
    l->long_rows[0][1] = 7;
    testing::internal::CaptureStdout();
    table_print(t, "t");
    table_print(l, nullptr);
    std::string rule = "###############################\n";
    // Each table prints a rule, its title (an empty line for null), its shape, another rule, then
    // its cells: doubles with three decimals and longs as integers, each followed by a space.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              rule + "t\nwidth = 2, height = 1\n" + rule + "1.000 2.500 \n" + rule +
                  "\nwidth = 2, height = 1\n" + rule + "0 7 \n");
    table_free(t);
    table_free(l);
}

TEST(MdsVector, MaskedOperations) {
    const double v[] = {4, -2, 7, -2, 1};
    const int all[] = {1, 1, 1, 1, 1}, some[] = {1, 0, 0, 1, 1}, none[] = {0, 0, 0, 0, 0};
    // The argmin tie between indices 1 and 3 goes to the first, and with nothing in the mask the
    // result is index 0.
    EXPECT_EQ(vector_argmin(v, all, 5), 1); // the first of a tie
    EXPECT_EQ(vector_argmax(v, some, 5), 0);
    EXPECT_EQ(vector_argmin(v, none, 5), 0);
    EXPECT_EQ(vector_min(v, some, 5), -2);
    EXPECT_EQ(vector_max(v, all, 5), 7);
    // The mask keeps {4, -2, 1}, whose mean is 1 and norm sqrt(21). With length 4 only {4, -2}
    // remain, and their median is (4 - 2) / 2 = 1.
    EXPECT_EQ(vector_mean(v, some, 5), 1);
    EXPECT_EQ(vector_median(v, all, 5), 1);
    EXPECT_EQ(vector_median(v, some, 5), 1);
    EXPECT_EQ(vector_median(v, some, 4), 1);
    EXPECT_DOUBLE_EQ(vector_norm(v, some, 5), std::sqrt(21.0));
    double zero[3] = {0, 0, 0}, out[3] = {9, 9, 9};
    // A zero vector normalises to zeros, with no division by its zero norm.
    vector_normalize(zero, all, 3, out);
    EXPECT_EQ(out[0], 0);
    double sorted[] = {3, 1, 2, 5, 4};
    vector_sort(sorted, 5);
    EXPECT_EQ(std::vector<double>(sorted, sorted + 5), (std::vector<double>{1, 2, 3, 4, 5}));
    double a[] = {1, 2}, b[] = {3, 5}, dst[2];
    vector_subtract(b, a, 2, dst);
    EXPECT_EQ(dst[1], 3);
    // A divisor this close to zero leaves dst as it was, still 3 from the subtraction.
    vector_divide(1e-9, a, 2, dst); // too small a divisor: nothing
    EXPECT_EQ(dst[1], 3);
    vector_divide(2, a, 2, dst);
    EXPECT_EQ(dst[1], 1);
}

TEST(MdsVector, RandomEntriesSpanMinusOneToOne) {
    SeedUnitRandom(4);
    double v[2000];
    // Entries lie in [-1, 1), and 2000 draws come within 0.01 of both ends.
    vector_random(v, 2000);
    double lowest = 1, highest = -1;
    for (double x : v) {
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_GE(lowest, -1);
    EXPECT_LT(highest, 1);
    EXPECT_LT(lowest, -0.99);
    EXPECT_GT(highest, 0.99);
}

TEST(MdsDistance, EachCodeSelectsItsDistance) {
    const double a[] = {1, 2, 3, 100}, b[] = {2, 4, 6, -100}, c[] = {3, 1, 2, 0};
    const int mask[] = {1, 1, 1, 0};
    struct Case {
        int code;
        const double* x;
        const double* y;
        double value;
    };
    // The mask drops the last entry, so only the differences 1, 2, 3 count: 14 under the root for
    // code 0, 6 for code 1. Code 2 gives 28 / sqrt(14 * 56) = 1, matching cosine similarity. Code
    // 3 gives -0.5 for a and c, matching the correlation of centred (-1, 0, 1) and (1, -1, 0).
    // Unknown code 9 gives Euclidean sqrt(4 + 1 + 1).
    const Case cases[] = {
        {0, a, b, std::sqrt(14.0)},
        {1, a, b, 6},
        {2, a, b, 1},
        {3, a, b, 1},
        {3, a, c, -0.5},
        {0, a, a, 0},
        {2, a, a, 1},
        {9, a, c, std::sqrt(6.0)},
    };
    for (const Case& k : cases) {
        select_distance_function(k.code);
        EXPECT_NEAR(distance_fn(k.x, k.y, mask, 4), k.value, 1e-12) << k.code;
    }
    select_distance_function(4);
    minkowski_exponent = 3;
    // With exponent 3 the distance is the cube root of 1 + 8 + 27 = 36; resetting the exponent and
    // code keeps later tests unaffected.
    EXPECT_NEAR(distance_fn(a, b, mask, 4), std::cbrt(36.0), 1e-12);
    minkowski_exponent = 0;
    const double zero[] = {0, 0, 0, 0};
    select_distance_function(2);
    EXPECT_EQ(distance_fn(zero, a, mask, 4), 0);
    select_distance_function(0);
}

TEST(MdsMeasures, LayoutMeasuresCompareDataAndLayoutDistances) {
    select_distance_function(0);
    display_mask_new(2);
    MdsTable* data = table_of({{0, 0}, {3, 4}, {0, 8}});
    MdsTable* same = table_clone(data);
    MdsTable* half = table_clone(data);
    table_scale(0.5, half);
    int mask[] = {1, 1};
    EXPECT_EQ(layout_stress_kruskal(data, same, mask), 0);
    // The data distances are 5, 8 and 5, and the halved layout has exactly proportional distances.
    // Kruskal stress is 0.5, Jee stress its square 0.25, and the Shepard correlation 1.
    EXPECT_DOUBLE_EQ(layout_stress_kruskal(data, half, mask), 0.5);
    EXPECT_DOUBLE_EQ(layout_stress_jee(data, half, mask), 0.25);
    // Data distances 5, 8, 5; layout distances half of them.
    EXPECT_DOUBLE_EQ(layout_stress_sammon(data, half, mask), (2.5 * 2.5 / 5 * 2 + 16.0 / 8) / 18);
    EXPECT_DOUBLE_EQ(layout_stress_jef(data, half, mask), layout_stress_sammon(data, half, mask));
    EXPECT_DOUBLE_EQ(layout_stress_relative(data, half, mask), 3.0);
    EXPECT_DOUBLE_EQ(layout_stress_jff(data, half, mask), 0.75);
    EXPECT_DOUBLE_EQ(shepard_correlation(data, half, mask), 1.0);
    MdsTable* other = table_new(2, 2, MDS_TABLE_DOUBLE);
    // A layout whose shape differs from the data yields 0.
    EXPECT_EQ(layout_stress_kruskal(data, other, mask), 0);
    struct Case {
        int code;
        MdsLayoutStressFn fn;
    };
    // Codes 0 and 1 both select Kruskal stress, and the unlisted code 8 selects relative stress.
    for (Case c : {Case{0, layout_stress_kruskal}, Case{1, layout_stress_kruskal},
                   Case{2, layout_stress_relative}, Case{3, layout_stress_sammon},
                   Case{4, layout_stress_jee}, Case{5, layout_stress_jff},
                   Case{6, layout_stress_jef}, Case{8, layout_stress_relative}}) {
        select_layout_stress(c.code);
        EXPECT_EQ(layout_stress_fn, c.fn) << c.code;
    }
    for (MdsTable* table : {data, same, half, other}) {
        table_free(table);
    }
}

TEST(MdsMeasures, PairSearches) {
    select_distance_function(0);
    MdsTable* t = table_of({{0}, {10}, {4}, {9}, {1}});
    int mask[] = {1}, first = -1, second = -1;
    // On the line {0, 10, 4, 9, 1}, the pairs (1, 3) and (0, 4) tie at distance 1; the pair whose
    // larger index is smaller, (1, 3), is returned.
    EXPECT_EQ(farthest_pair(t, mask, &first, &second), 10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(closest_pair(t, mask, &first, &second), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    int partner = -1;
    // Point 4 sits at 1: the nearest earlier point is 0 at distance 1, the farthest is 1 at
    // distance 9.
    EXPECT_EQ(nearest_earlier_point(t, mask, 4, &partner), 1);
    EXPECT_EQ(partner, 0);
    EXPECT_EQ(farthest_earlier_point(t, mask, 4, &partner), 9);
    EXPECT_EQ(partner, 1);
    partner = -1;
    // Point 0 has no earlier point, so partner stays untouched.
    nearest_earlier_point(t, mask, 0, &partner);
    EXPECT_EQ(partner, -1);
    // The ten pair distances 10, 4, 9, 1, 6, 1, 9, 5, 3, 8 sum to 56.
    EXPECT_DOUBLE_EQ(mean_pair_distance(t, mask), 56.0 / 10);
    MdsTable* two = table_of({{1}, {1}});
    // Two equal points still report the pair (0, 1), at distance 0.
    EXPECT_EQ(farthest_pair(two, mask, &first, &second), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    table_free(two);
    table_free(t);
}

TEST(MdsMeasures, MatrixStressOfAnExactLayoutIsZero) {
    MdsTable* positions = table_of({{0, 0}, {3, 4}, {0, 8}});
    DistanceMatrix matrix = DistanceMatrix::lower(3, {5, 8, 5});
    EXPECT_EQ(matrix_stress_kruskal(matrix.rows(), positions, 0), 0);
    DistanceMatrix doubled = DistanceMatrix::lower(3, {10, 16, 10});
    // The positions reproduce 5, 8, 5 exactly, so doubled targets give stress 0.5; an argument of
    // 1000 leaves that value unchanged within 1e-12.
    EXPECT_DOUBLE_EQ(matrix_stress_kruskal(doubled.rows(), positions, 0), 0.5);
    EXPECT_NEAR(matrix_stress_kruskal(doubled.rows(), positions, 1000), 0.5, 1e-12);
    table_free(positions);
}
