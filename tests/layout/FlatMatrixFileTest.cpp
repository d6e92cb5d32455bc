/*
 * Checks the reader of .okc files. A header gives the feature count and the item count, then come
 * one name line per feature, one range line per feature (minimum, maximum, then a third value),
 * and one row of values per item. The tests check the values read, the per-feature minimum,
 * maximum and scale, the printed form, and that a broken file reports not ok with no items.
 */
#include "layout/FlatMatrixFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(FlatMatrixFile, ReadsZeroOneRowsExactlyWithTheirRanges) {
    TempFolder folder;
    folder.write("f.okc", "3 2\nred\ngreen light\nblue\n0 1 2\n0 1 2 \n5 5 1\n1 0 1\n0 1 0\n");
    FlatMatrixFile file(folder.path("f.okc"));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.path(), folder.path("f.okc"));
    ASSERT_EQ(file.featureCount(), 3);
    ASSERT_EQ(file.itemCount(), 2);
    EXPECT_EQ(std::vector<double>(file.row(0), file.row(0) + 3), (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(std::vector<double>(file.row(1), file.row(1) + 3), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(file.minimum(2), 5.0);
    EXPECT_EQ(file.maximum(1), 1.0);
    // Feature 0 has the range 0..1, so its inverse range is 1.
    EXPECT_EQ(file.scale(0), 1.0);
    // A feature without a range is not scaled.
    EXPECT_EQ(file.scale(2), 1.0);

    std::ostringstream printed;
    file.print(printed);
    // The output prints the minima, then the maxima, then the item rows; the third value of each
    // range line is not printed.
    EXPECT_EQ(printed.str(), "0 0 5 \n1 1 5 \n1 0 1 \n0 1 0 \n");
}

TEST(FlatMatrixFile, ScalesByTheInverseRange) {
    TempFolder folder;
    // The range 10..14 gives scale 1 / (14 - 10) = 0.25, while the stored value 12 stays as read.
    folder.write("f.okc", "1 1\nprice\n10 14 4\n12\n");
    FlatMatrixFile file(folder.path("f.okc"));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.scale(0), 0.25);
    EXPECT_EQ(file.row(0)[0], 12.0);
}

TEST(FlatMatrixFile, FailsCleanlyOnAMissingMalformedOrTruncatedFile) {
    const char* cases[] = {
        "",
        "0 4\n",
        "2 0\n",
        "2 1\na\nb\n0 1 2\n0 1 2\n1\n", // one value short
        "2 1\na\nb\n0 1 2\n* \n1 0\n",  // a range left unknown
        "3 1\nonly one name",           // ends before the name lines
        "2 2000000000\na\nb\n0 1 2\n0 1 2\n0 1\n",
    };
    TempFolder folder;
    for (const char* content : cases) {
        folder.write("f.okc", content);
        FlatMatrixFile file(folder.path("f.okc"));
        EXPECT_FALSE(file.ok()) << content;
        EXPECT_EQ(file.itemCount(), 0) << content;
        // Printing a failed file must run without items; its output is not checked.
        std::ostringstream printed;
        file.print(printed);
    }
    EXPECT_FALSE(FlatMatrixFile(folder.path("missing.okc")).ok());
}
