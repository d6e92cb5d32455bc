/*
 * Tests for the range-indexed allocators: vectors and matrices addressed over any low..high range,
 * including negative and empty ranges, and views made by submatrix and convert_matrix that
 * re-index existing storage. Every allocation is freed with the same bounds it was made with. On
 * failure each routine must print a fixed three-line message through nrerror and exit with code 1.
 */
#include "layout/OneBasedArrays.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

// Every index of a range is written and read back; the sanitizer build catches any index that
// falls outside the block behind it.
TEST(OneBasedArrays, VectorsCoverTheirWholeRange) {
    float* v = vector(1, 3);
    for (long k = 1; k <= 3; ++k) {
        v[k] = static_cast<float>(k);
    }
    EXPECT_EQ(v[1] + v[2] + v[3], 6.0f);
    free_vector(v, 1, 3);

    int* iv = ivector(-2, 2);
    for (long k = -2; k <= 2; ++k) {
        iv[k] = static_cast<int>(k * 10);
    }
    EXPECT_EQ(iv[-2], -20);
    EXPECT_EQ(iv[2], 20);
    free_ivector(iv, -2, 2);

    double* dv = dvector(5, 7);
    for (long k = 5; k <= 7; ++k) {
        dv[k] = 0.5 * k;
    }
    EXPECT_EQ(dv[7], 3.5);
    free_dvector(dv, 5, 7);

    free_dvector(dvector(1, 0), 1, 0); // an empty range still gets a block
    free_dvector(dvector(-7, -5), -7, -5);
}

// Every cell gets i*100+j, so (1,2) holds 102. All cells are written before any is read back, so
// two rows sharing storage would show up as a cell holding another cell's value.
template <typename T> void expect_distinct_cells(T** m, long nrl, long nrh, long ncl, long nch) {
    for (long i = nrl; i <= nrh; ++i) {
        for (long j = ncl; j <= nch; ++j) {
            m[i][j] = static_cast<T>(i * 100 + j);
        }
    }
    for (long i = nrl; i <= nrh; ++i) {
        for (long j = ncl; j <= nch; ++j) {
            EXPECT_EQ(m[i][j], static_cast<T>(i * 100 + j)) << i << "," << j;
        }
    }
}

TEST(OneBasedArrays, MatricesHaveSeparateRowsOverTheirRanges) {
    float** f = matrix(1, 3, 1, 4);
    expect_distinct_cells(f, 1, 3, 1, 4);
    free_matrix(f, 1, 3, 1, 4);

    double** d = dmatrix(0, 2, -1, 1);
    expect_distinct_cells(d, 0, 2, -1, 1);
    free_dmatrix(d, 0, 2, -1, 1);

    int** m = imatrix(-3, -1, 2, 5);
    expect_distinct_cells(m, -3, -1, 2, 5);
    free_imatrix(m, -3, -1, 2, 5);
}

TEST(OneBasedArrays, SubmatrixReindexesRowsOfTheMatrix) {
    float** a = matrix(1, 4, 1, 4);
    expect_distinct_cells(a, 1, 4, 1, 4);
    // Rows 2..3 and columns 2..4 of a, renumbered to start at (1,1). b[1][1] is a[2][2] and
    // b[2][3] is a[3][4]. Writing b[2][1] changes a[3][2], so the view shares a's cells. It is
    // freed with its new bounds.
    float** b = submatrix(a, 2, 3, 2, 4, 1, 1);
    EXPECT_EQ(b[1][1], a[2][2]);
    EXPECT_EQ(b[2][3], a[3][4]);
    b[2][1] = -1.0f;
    EXPECT_EQ(a[3][2], -1.0f);
    free_submatrix(b, 1, 2, 1, 3);

    float** c = submatrix(a, 1, 4, 3, 4, 0, 0); // to 0-based indices
    EXPECT_EQ(c[0][0], a[1][3]);
    EXPECT_EQ(c[3][1], a[4][4]);
    free_submatrix(c, 0, 3, 0, 1);
    free_matrix(a, 1, 4, 1, 4);
}

TEST(OneBasedArrays, ConvertMatrixAddressesAFlatArrayByRows) {
    float flat[6] = {0, 1, 2, 3, 4, 5};
    // Rows 1..2 and columns 0..2 over the flat array, in row order: m[i][j] is flat[(i-1)*3 + j].
    // So m[2][2] is flat[5].
    float** m = convert_matrix(flat, 1, 2, 0, 2);
    EXPECT_EQ(m[1][0], 0.0f);
    EXPECT_EQ(m[1][2], 2.0f);
    EXPECT_EQ(m[2][0], 3.0f);
    m[2][2] = 9.0f;
    EXPECT_EQ(flat[5], 9.0f);
    free_convert_matrix(m, 1, 2, 0, 2);

    // With columns -2..0, n[0][-2] is flat[0] and n[1][0] is flat[5], which now holds 9.
    float** n = convert_matrix(flat, 0, 1, -2, 0);
    EXPECT_EQ(n[0][-2], 0.0f);
    EXPECT_EQ(n[1][0], 9.0f);
    free_convert_matrix(n, 0, 1, -2, 0);
}

struct FatalCase {
    std::string name;
    std::function<void()> call;
    std::string message; // a regular expression
};

// Sizes whose byte counts cannot even be computed fail the same way as memory running out.
TEST(OneBasedArrays, FailuresEndTheProcessThroughNrError) {
    // Ranges near LONG_MAX or LONG_MIN make the byte count impossible to compute, and they must
    // fail like an exhausted allocation. The matrix cases tell apart failure 1 (the row pointers)
    // and failure 2 (the rows). The last two cases ask for views whose columns lie outside the
    // underlying storage.
    const FatalCase cases[] = {
        {"vector", [] { vector(1, LONG_MAX / 2); }, "allocation failure in vector\\(\\)"},
        {"ivector", [] { ivector(LONG_MIN, 1); }, "allocation failure in ivector\\(\\)"},
        {"dvector", [] { dvector(1, LONG_MAX / 4); }, "allocation failure in dvector\\(\\)"},
        {"matrix rows", [] { matrix(1, LONG_MAX / 2, 1, 1); },
         "allocation failure 1 in matrix\\(\\)"},
        {"matrix row", [] { matrix(1, 2, 1, LONG_MAX); }, "allocation failure 2 in matrix\\(\\)"},
        {"dmatrix row", [] { dmatrix(1, 2, 1, LONG_MAX / 4); },
         "allocation failure 2 in dmatrix\\(\\)"},
        {"imatrix rows", [] { imatrix(LONG_MIN, 0, 1, 1); },
         "allocation failure 1 in imatrix\\(\\)"},
        {"convert_matrix from column 1",
         [] {
             float flat[4] = {};
             convert_matrix(flat, 1, 2, 1, 2);
         },
         "column indices of convert_matrix\\(\\) would address outside the array"},
        {"submatrix moved beyond its row",
         [] {
             float** a = matrix(1, 2, 1, 2);
             submatrix(a, 1, 2, 1, 2, 1, 4);
         },
         "column indices of submatrix\\(\\) would address outside the matrix"},
    };
    for (const FatalCase& c : cases) {
        // EXPECT_EXIT runs each call in a child process. The pattern is anchored at both ends, so
        // stderr must consist of exactly the three lines.
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(1),
                    "^Numerical Recipes run-time error\\.\\.\\.\n" + c.message +
                        "\n\\.\\.\\.now exiting to system\\.\\.\\.\n$")
            << c.name;
    }
}
