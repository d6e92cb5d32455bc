#include "layout/DistanceMatrixFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(DistanceMatrixFile, ReadsTheUpperTriangleAsTheImportWritesIt) {
    TempFolder folder;
    // As the output stream writes doubles: six significant digits, a blank after each value.
    folder.write("d.cov", "3 1\n0 0.333333 1e-05 \n0 +0.5 \n0 \n");
    DistanceMatrixFile file(folder.path("d.cov"));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.path(), folder.path("d.cov"));
    ASSERT_EQ(file.count(), 3);
    const double expected[3][3] = {{0, 0.333333, 1e-05}, {0.333333, 0, 0.5}, {1e-05, 0.5, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(file.at(i, j), expected[i][j]) << i << "," << j;

    std::ostringstream printed;
    file.print(printed);
    EXPECT_EQ(printed.str(), "00.3333331e-05\n0.33333300.5\n1e-050.50\n");
}

TEST(DistanceMatrixFile, AcceptsAnyWhiteSpaceBetweenNumbers) {
    TempFolder folder;
    folder.write("d.cov", "2\t-1 0\n\n0.25\r\n 0");
    DistanceMatrixFile file(folder.path("d.cov"));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.at(1, 0), 0.25);
}

TEST(DistanceMatrixFile, FailsCleanlyOnAMissingMalformedOrTruncatedFile) {
    const char* cases[] = {
        "",                       // empty
        "0 0\n",                  // no objects
        "-2 0\n0 1 0\n",          // negative count
        "3\n",                    // no centre
        "2 x\n0 1 0\n",           // centre not a number
        "2.5 0\n0 1 0\n",         // count not an integer
        "3 0\n0 0.2 0.9 \n0 0.8", // one value short
        "2 0\n0 0,5 0\n",         // decimal comma
        "2 0\n0 0.5x 0\n",        // junk after a number
        "2 0\n0 1e999 0\n",       // out of range
        "2 0\n0 nan 0\n",         // not a distance
        "2 0\n0 0.5 -inf\n",      // nor this
        // n (n + 1) / 2 overflows 32 bits: must fail on the missing values, not allocate.
        "65536 0\n0 0.5 0.5\n",
        "2147483647 0\n0\n",
    };
    TempFolder folder;
    for (const char* content : cases) {
        folder.write("d.cov", content);
        DistanceMatrixFile file(folder.path("d.cov"));
        EXPECT_FALSE(file.ok()) << content;
        EXPECT_EQ(file.count(), 0) << content;
        EXPECT_TRUE(file.matrix().empty()) << content;
    }
    EXPECT_FALSE(DistanceMatrixFile(folder.path("missing.cov")).ok());
}
