/*
 * Tests the default and explicit construction of Point2d, Color's default and the unpacking of
 * ARGB words, and arr's SetLen, Realloc, copying and index assertions.
 */
#include "basic/Color.h"
#include "basic/Point2d.h"
#include "basic/arr.h"

#include <gtest/gtest.h>

TEST(Point2d, DefaultsToTheOrigin) {
    Point2d p;
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    Point2d q(1.5, -2.0);
    EXPECT_EQ(q.x, 1.5);
    EXPECT_EQ(q.y, -2.0);
}

TEST(Color, DefaultsToOpaqueWhiteAndUnpacksArgbWords) {
    Color white;
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);

    // Each byte is divided by 255. Alpha 0xFF gives 1, 0x33 = 51 gives 0.2, 0x66 = 102 gives 0.4
    // and 0x99 = 153 gives 0.6.
    Color packed(0xFF336699u);
    EXPECT_FLOAT_EQ(packed.r, 0.2f);
    EXPECT_FLOAT_EQ(packed.g, 0.4f);
    EXPECT_FLOAT_EQ(packed.b, 0.6f);
    EXPECT_FLOAT_EQ(packed.a, 1.0f);

    Color clear(0x00FFFFFFu);
    EXPECT_FLOAT_EQ(clear.r, 1.0f);
    EXPECT_FLOAT_EQ(clear.a, 0.0f);
}

TEST(Arr, SetLenReplacesTheContentsWithDefaults) {
    arr<Point2d> points;
    points.SetLen(3);
    points[2] = Point2d(4, 5);
    // Growing from 3 to 5 does not keep the point set at index 2. Every element comes back at the
    // origin.
    points.SetLen(5);
    EXPECT_EQ(points.Len(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(points[i].x + points[i].y, 0.0);

    // SetLen(0) releases the storage: both the capacity and the pointer go back to empty.
    points.SetLen(0);
    EXPECT_EQ(points.Len(), 0);
    EXPECT_EQ(points.alloclen, 0);
    EXPECT_EQ(points.data, nullptr);
}

TEST(Arr, ReallocKeepsTheLeadingElementsAndCopiesAreDeep) {
    arr<int> numbers;
    numbers.SetLen(3);
    for (int i = 0; i < 3; ++i)
        numbers[i] = i + 1;
    // The capacity becomes 8, while the length and the first three values stay.
    numbers.Realloc(8, 0);
    EXPECT_EQ(numbers.alloclen, 8);
    EXPECT_EQ(numbers.Len(), 3);
    EXPECT_EQ(numbers[2], 3);

    // The copy has its own buffer, so writing to it leaves numbers as it was.
    arr<int> copy = numbers;
    copy[0] = 99;
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(copy.Len(), 3);

    arr<int> empty;
    copy = empty;
    EXPECT_EQ(copy.Len(), 0);
    EXPECT_EQ(copy.data, nullptr);
}

TEST(ArrDeathTest, IndexingPastTheEndFailsItsAssertion) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    arr<int> numbers;
    numbers.SetLen(2);
    // The death messages match the text of the asserted conditions.
    EXPECT_DEATH(numbers[2], "i < len");
    EXPECT_DEATH(numbers[-1], "i >= 0");
#endif
}
