/*
 * Tests QuerySettings on four points. The random sampling window depends on the sample size and
 * the total count. Layout and mask modes are reported only when their dimensions are set. reset
 * keeps the sampling fields. The revision moves on every real change. SeedUnitRandom fixes the
 * random draws so each run sees the same windows.
 */
#include "basic/QuerySettings.h"
#include "basic/UnitRandom.h"

#include <gtest/gtest.h>

#include <functional>

TEST(QuerySettings, DrawsTheSamplingWindowInsideTheUnitInterval) {
    // Seeding makes every run draw the same windows.
    SeedUnitRandom(7);
    QuerySettings settings;
    EXPECT_EQ(settings.windowLow(), 0.0); // before any total: everything
    EXPECT_EQ(settings.windowHigh(), 1.0);
    // With the default sample size of 500, 500 of 1000 rows gives a width of 0.5, and every redraw
    // must place it inside [0, 1].
    settings.setTotalCount(1000);
    for (int i = 0; i < 1000; ++i) {
        settings.redrawWindow();
        ASSERT_GE(settings.windowLow(), 0.0);
        ASSERT_LE(settings.windowHigh(), 1.0);
        ASSERT_DOUBLE_EQ(settings.windowHigh() - settings.windowLow(), 0.5);
    }
}

TEST(QuerySettings, AWindowWiderThanTheDataCoversEveryRow) {
    SeedUnitRandom(8);
    QuerySettings settings;
    // 500 of 100 rows gives a width of 5, so low lies between -4 and 0 and the window always
    // covers [0, 1].
    settings.setTotalCount(100); // sample size 500
    for (int i = 0; i < 100; ++i) {
        settings.redrawWindow();
        ASSERT_LE(settings.windowLow(), 0.0);
        ASSERT_GE(settings.windowLow(), -4.0);
        ASSERT_GE(settings.windowHigh(), 1.0);
    }
}

// Without a total, or with a total of zero, the width falls back to 0.5, and setting the total
// leaves the sample size as it was.
TEST(QuerySettings, WithoutItemsTheWindowIsHalfWide) {
    QuerySettings settings;
    settings.setSampleSize(50);
    EXPECT_DOUBLE_EQ(settings.windowHigh() - settings.windowLow(), 0.5);
    settings.setTotalCount(0);
    EXPECT_DOUBLE_EQ(settings.windowHigh() - settings.windowLow(), 0.5);
    EXPECT_EQ(settings.sampleSize(), 50);
}

TEST(QuerySettings, ReportsOnlyLayoutAndMaskModesThatHaveTheirDimensions) {
    QuerySettings settings;
    // Mode 1 needs a position dimension and mode 2 needs both x and y; until then layoutMode
    // reports 0. Mode 3 needs none of them.
    settings.setLayoutMode(1);
    EXPECT_EQ(settings.layoutMode(), 0);
    settings.setPositionDimension(2);
    EXPECT_EQ(settings.layoutMode(), 1);
    settings.setLayoutMode(2);
    settings.setXDimension(0);
    EXPECT_EQ(settings.layoutMode(), 0);
    settings.setYDimension(1);
    EXPECT_EQ(settings.layoutMode(), 2);
    settings.setLayoutMode(3);
    EXPECT_EQ(settings.layoutMode(), 3);

    // A mask dimension alone gives mask mode 0 and no mask flags; setting a mask value turns the
    // flags on.
    settings.setMaskDimension(4);
    EXPECT_EQ(settings.maskMode(), 0);
    EXPECT_FALSE(settings.usesMaskFlags());
    settings.setMaskValue("red");
    EXPECT_TRUE(settings.usesMaskFlags());
}

TEST(QuerySettings, ResetKeepsTheSamplingFields) {
    QuerySettings settings;
    settings.setSamplingEnabled(true);
    settings.setSampleSize(80);
    settings.setSortDimension(3);
    settings.setMaskDimension(1);
    settings.setMaskValue("x");
    settings.setTimeDimension(2);
    // reset sets the sort, mask and time dimensions back to -1 and the mask value to empty, but
    // keeps sampling on and the size at 80.
    settings.reset();
    EXPECT_TRUE(settings.samplingOn());
    EXPECT_EQ(settings.sampleSize(), 80);
    EXPECT_EQ(settings.sortDimension(), -1);
    EXPECT_EQ(settings.maskDimension(), -1);
    EXPECT_EQ(settings.timeDimension(), -1);
    EXPECT_EQ(settings.maskValue(), "");
}

// What is counted from the settings is reused while the revision stands: every change moves
// it, and setting a value the settings already hold does not.
TEST(QuerySettings, TheRevisionMovesWithEveryChangeAndOnlyThen) {
    QuerySettings settings;
    // Each change runs on the state the previous one left and must move the revision.
    const std::function<void(QuerySettings&)> changes[] = {
        [](QuerySettings& s) { s.setSortDimension(3); },
        [](QuerySettings& s) { s.setMaskValue("red"); },
        [](QuerySettings& s) { s.setSamplingEnabled(true); },
        [](QuerySettings& s) { s.setTimeDimension(2); },
        [](QuerySettings& s) { s.redrawWindow(); },
        [](QuerySettings& s) { s.setSampleSize(20); },
        [](QuerySettings& s) { s.reset(); },
    };
    for (const auto& change : changes) {
        const unsigned before = settings.revision();
        change(settings);
        EXPECT_NE(settings.revision(), before);
    }
    // Setting 4 moves the revision once. Repeating 4, and setting the mask value that reset
    // already left empty, change nothing, so the revision stays put.
    settings.setSortDimension(4);
    const unsigned now = settings.revision();
    settings.setSortDimension(4);
    settings.setMaskValue("");
    EXPECT_EQ(settings.revision(), now);
}
