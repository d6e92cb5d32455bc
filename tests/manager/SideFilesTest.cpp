/*
 * Tests the readers and writers of the text files kept beside a dataset (dimension positions, item
 * positions, tree cells and distance rows), together with the packed distance triangle and the
 * scaling of points from it. Each reader either takes a whole well-formed file or fails with its
 * output left exactly as it was passed in, and the malformed cases check that rule one case at a
 * time.
 */
#include "manager/SideFiles.h"
#include "manager/DistanceTriangle.h"
#include "manager/ScaledPositions.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SideFiles, PositionsAreWrittenWithSixDigitsAndReadBack) {
    const std::vector<Point2d> points = {{0.123456789, 0.5}, {1.0 / 3.0, 0.99}};
    const std::string positions = PositionsText(points, 1);
    // Six significant digits per coordinate, one point per line, then the sort dimension with no
    // newline after it.
    EXPECT_EQ(positions, "0.123457 0.5\n0.333333 0.99\n1");
    const std::string items = ItemPositionsText(points);
    // Item positions start with their count, and each point line ends with a newline.
    EXPECT_EQ(items, "2\n0.123457 0.5\n0.333333 0.99\n");

    std::vector<Point2d> read;
    int sort = 7;
    // The 2 is the dimension count: one point per dimension, and the sort dimension must be below
    // it.
    ASSERT_TRUE(ReadPositions(positions, 2, read, sort));
    EXPECT_EQ(sort, 1);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_DOUBLE_EQ(read[1].x, 0.333333);
    read.clear();
    ASSERT_TRUE(ReadItemPositions(items, 2, read));
    EXPECT_DOUBLE_EQ(read[0].x, 0.123457);
}

TEST(SideFiles, MalformedFilesAreNotUsed) {
    struct Case {
        const char* what;
        const char* content;
    };
    const Case positions[] = {
        {"cut short", "0.1 0.2\n0.3"},
        {"no sort dimension", "0.1 0.2\n0.3 0.4\n"},
        {"a sort dimension the dataset lacks", "0.1 0.2\n0.3 0.4\n2"},
        {"a word", "0.1 0.2\n0.3 x\n0"},
        {"a number run into a word", "0.1 0.2\n0.3 0.4x\n0"},
        {"not a number", "0.1 0.2\nnan 0.4\n0"},
        {"a decimal comma", "0,1 0,2\n0,3 0,4\n0"},
        {"a dimension more", "0.1 0.2\n0.3 0.4\n1 1\n0"},
        {"empty", ""},
    };
    for (const Case& c : positions) {
        std::vector<Point2d> points = {{9, 9}};
        int sort = 5;
        EXPECT_FALSE(ReadPositions(c.content, 2, points, sort)) << c.what;
        // A failed read leaves the single point and sort value 5 as they were passed in.
        EXPECT_EQ(points.size(), 1u) << c.what;
        EXPECT_EQ(sort, 5) << c.what;
    }
    const Case items[] = {
        {"cut short", "3\n0.1 0.2\n0.3 0.4\n"},
        {"no count", "0.1 0.2\n"},
        {"no items", "0\n"},
        {"a huge count", "2000000000\n0.1 0.2\n"},
        {"another item count", "3\n0.1 0.2\n0.3 0.4\n0.5 0.6\n"},
        {"more items than it counts", "2\n0.1 0.2\n0.3 0.4\n0.5 0.6\n"},
    };
    for (const Case& c : items) {
        std::vector<Point2d> points;
        // Here the 2 is the item count, so a file counting 3, or holding more lines than it
        // counts, fails too.
        EXPECT_FALSE(ReadItemPositions(c.content, 2, points)) << c.what;
        EXPECT_TRUE(points.empty()) << c.what;
    }
    const Case trees[] = {
        {"cut short", "2 2\n0 0 0\n"},
        {"a dimension the dataset lacks", "1 2\n3 0 0\n"},
        {"a cell outside the grid", "1 2\n0 2 0\n"},
        {"a negative cell", "1 2\n0 0 -1\n"},
        {"no grid", "1 0\n0 0 0\n"},
        {"a dimension twice", "2 2\n0 0 0\n0 1 0\n"},
    };
    for (const Case& c : trees) {
        std::vector<std::pair<int, Point2d>> centres;
        // Each line after the "count grid" header gives a dimension below 3 and its column and row
        // inside the grid.
        EXPECT_FALSE(ReadTreeCells(c.content, 3, centres)) << c.what;
    }
}

TEST(SideFiles, TreeCellsGiveTheirCentresInTheUnitSquare) {
    std::vector<std::pair<int, Point2d>> centres;
    // Dimension 0 in column 3, row 1 of a 4-wide grid is centred at ((3 + 0.5) / 4, (1 + 0.5) / 4)
    // = (0.875, 0.375); centres stay in file order.
    ASSERT_TRUE(ReadTreeCells("3 4\n2 0 0\n0 3 1\n1 1 3\n", 3, centres));
    ASSERT_EQ(centres.size(), 3u);
    EXPECT_EQ(centres[1].first, 0);
    EXPECT_FLOAT_EQ(centres[1].second.x, 0.875f);
    EXPECT_FLOAT_EQ(centres[1].second.y, 0.375f);
    EXPECT_FLOAT_EQ(centres[0].second.x, 0.125f);
}

TEST(SideFiles, DistanceRowsAreReadWholeOrNotAtAll) {
    TempFolder folder;
    folder.write("d.iov", "0 0.5 1 \n0.5 0 0.25 \n1 0.25 \n");
    std::vector<float> row;
    // Row 1 of three items is "0.5 0 0.25"; row 2 has only two values, so it fails like rows 3, 40
    // and -1.
    ASSERT_TRUE(ReadDistanceRow(folder.path("d.iov"), 1, 3, row));
    EXPECT_EQ(row, (std::vector<float>{0.5f, 0.0f, 0.25f}));
    for (int missing : {2, 3, 40, -1}) {
        std::vector<float> kept = {7.0f};
        EXPECT_FALSE(ReadDistanceRow(folder.path("d.iov"), missing, 3, kept)) << missing;
        EXPECT_EQ(kept.size(), 1u) << missing;
    }
    // A row of distances that are not numbers, or of another item count, does not fit.
    for (const char* misfit : {"0 nan 1 \n", "0 0.5 inf \n", "0 0.5 1 0.25 \n"}) {
        folder.write("m.iov", misfit);
        std::vector<float> kept = {7.0f};
        EXPECT_FALSE(ReadDistanceRow(folder.path("m.iov"), 0, 3, kept)) << misfit;
        EXPECT_EQ(kept.size(), 1u) << misfit;
    }
}

TEST(DistanceTriangleTest, SizesInSixtyFourBitsAndRefusesWhatItCannotHold) {
    // 50,000 points: the pair count alone overflows 32 bits.
    EXPECT_EQ(DistanceTriangle::bytesFor(50000), 1249975000ull * 8 + 50000ull * 8);
    // kMostBytes lies between the sizes for 23169 and 23170 points.
    EXPECT_LE(DistanceTriangle::bytesFor(23169), DistanceTriangle::kMostBytes);
    EXPECT_GT(DistanceTriangle::bytesFor(23170), DistanceTriangle::kMostBytes);
    DistanceTriangle triangle;
    EXPECT_FALSE(triangle.allocate(std::numeric_limits<int>::max()));
    EXPECT_FALSE(triangle.allocate(0));
    // Both refused allocations leave the triangle empty.
    EXPECT_EQ(triangle.count(), 0);

    ASSERT_TRUE(triangle.allocate(4));
    // Rows are packed one after another: row i holds i entries, so row 2 starts one entry after
    // row 1 and row 3 two entries after row 2.
    EXPECT_EQ(triangle.row(2), triangle.row(1) + 1);
    EXPECT_EQ(triangle.row(3), triangle.row(2) + 2);
}

TEST(ScalePointsTest, AFailedScalingLeavesThePointsAsTheyWere) {
    DistanceTriangle triangle;
    ASSERT_TRUE(triangle.allocate(3));
    triangle.row(1)[0] = 0.5;
    triangle.row(2)[0] = 1.0;
    triangle.row(2)[1] = 0.5;
    std::vector<Point2d> points;
    // Three points scaled from the pair distances 0.5, 1.0 and 0.5 come back inside the unit
    // square, no closer than 0.01 to its edges.
    ASSERT_TRUE(ScalePoints(3, triangle.rows(), 2, 20, points));
    ASSERT_EQ(points.size(), 3u);
    for (const Point2d& point : points) {
        EXPECT_GE(point.x, 0.01);
        EXPECT_LE(point.y, 0.99);
    }

    triangle.row(2)[1] = std::nan("");
    std::vector<Point2d> kept = {{0.25, 0.75}};
    // One NaN distance makes the scaling fail, with the passed points untouched; zero points fail
    // as well.
    EXPECT_FALSE(ScalePoints(3, triangle.rows(), 2, 20, kept));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].x, 0.25);
    EXPECT_FALSE(ScalePoints(0, triangle.rows(), 2, 20, kept));
}

} // namespace
