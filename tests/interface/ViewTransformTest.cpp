/*
 * Checks DisplayProjection and its windowToWorld unprojection through a ViewTransform.
 * DisplayProjection maps a canvas of a given pixel size to a world box with a 30-pixel margin. The
 * cases cover each mode's box edges for both y directions and the window's corner. They also
 * compare a zoomed and panned view with a closed formula, and check that a zero-sized canvas still
 * gives finite numbers.
 */
#include "interface/grcanvas/ViewTransform.h"
#include "display/DisplayMode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;
// With a 300 by 200 canvas the margins are 0.1 of the width and 0.15 of the height; they are
// computed in float, so the vertical edge checks allow 1e-7.
const double kMarginX = 30.0f / kWidth;
const double kMarginY = 30.0f / kHeight;

TEST(DisplayProjection, MarginsAreThirtyPixelsWorthAndFourTimesBeyondOneForParallelCoordinates) {
    struct Case {
        DisplayMode mode;
        bool yUp;
        double bottom, top;
    };
    // With y down the box is flipped, bottom above top: for Var, bottom is 1.15 and top is -0.15.
    // Parallel coordinates reserve four margins on the upper side, so top is 1.6 when y is up.
    const Case cases[] = {
        {DisplayMode::Var, true, -kMarginY, 1 + kMarginY},
        {DisplayMode::Var, false, 1 + kMarginY, -kMarginY},
        {DisplayMode::ParallelCoordinates, true, -kMarginY, 1 + 4 * kMarginY},
        {DisplayMode::ParallelCoordinates, false, 1 + 4 * kMarginY, -kMarginY},
        {DisplayMode::Image, false, 1 + kMarginY, -kMarginY},
        {DisplayMode::Bin, false, 1 + kMarginY, -kMarginY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << DisplayModeId(c.mode) << (c.yUp ? " up" : " down"));
        const DisplayProjection projection(c.mode, c.yUp, kWidth, kHeight);
        EXPECT_DOUBLE_EQ(projection.left(), -kMarginX);
        EXPECT_DOUBLE_EQ(projection.right(), 1 + kMarginX);
        EXPECT_NEAR(projection.bottom(), c.bottom, 1e-7);
        EXPECT_NEAR(projection.top(), c.top, 1e-7);
    }
}

// With y down and the identity view, pixel (0, 0) lands on (-0.1, -0.15), the margin corner
// outside the unit square.
TEST(DisplayProjection, TheUpperLeftCornerOfAVarCanvasIsTheMarginCorner) {
    const DisplayProjection projection(DisplayMode::Var, false, kWidth, kHeight);
    const Point2d world = projection.windowToWorld(0, 0, ViewTransform());
    EXPECT_NEAR(world.x, -30.0 / kWidth, 1e-7);
    EXPECT_NEAR(world.y, -30.0 / kHeight, 1e-7);
}

// The VaR projection is symmetric about y = 1/2, where the window-to-world formula
// y = 1 / zoom - p.y - 2 pan, with p unprojected from the unflipped window y, is exact.
TEST(DisplayProjection, InTheVarModeItAgreesWithTheMirroredFormula) {
    const DisplayProjection projection(DisplayMode::Var, false, kWidth, kHeight);
    ViewTransform view;
    view.yZoom = 2.0;
    view.yPan = -0.25;
    // For y = 0, eye is the flipped bottom 1.15 and mirrored is 1.15 / 2 + 0.25 = 0.825, so the
    // expected world y is 1 - 0.825 = 0.175.
    for (double y : {0.0, 37.0, 100.0, 199.0}) {
        // The unflipped unprojection: window y taken as counted from the bottom.
        const double eye =
            projection.bottom() + (projection.top() - projection.bottom()) * y / kHeight;
        const double mirrored = eye / view.yZoom - view.yPan;
        EXPECT_NEAR(projection.windowToWorld(10, y, view).y, 1 / 2.0 - mirrored + 0.5, 1e-9) << y;
    }
}

// Both sizes are zero, so a 30-pixel margin is no finite share of the canvas; the test asks only
// that the unprojected corner has finite coordinates, not any particular value.
TEST(DisplayProjection, AZeroSizedCanvasStillGetsAFiniteProjection) {
    const DisplayProjection projection(DisplayMode::Var, false, 0, 0);
    const Point2d world = projection.windowToWorld(0, 0, ViewTransform());
    EXPECT_TRUE(std::isfinite(world.x));
    EXPECT_TRUE(std::isfinite(world.y));
}

} // namespace
