/*
 * Tests PrimitiveDisplay, which records drawing primitives and replays them onto a canvas. A
 * RecordingCanvas turns each canvas call into a text line, so whole frames can be compared as
 * lists of strings. The fixture sets the scheme's background, gives the display its ModeManager
 * and attaches the canvas. Each draw adds one random line built from the shared UnitRandom stream
 * and draws every line added so far. Lines go first, then each recorded kind in a fixed order.
 */
#include "display/PrimitiveDisplay.h"
#include "basic/UnitRandom.h"
#include "display/ColorScheme.h"
#include "display/ModeManager.h"
#include "display/QuadricSlices.h"
#include "support/RecordingCanvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The line a frame adds, from the next four random values.
std::string NextRandomLine() {
    // Builds the text the recording canvas writes for a line of four random values. Reseeding
    // UnitRandom afterwards makes the display draw these same lines.
    std::ostringstream text;
    text << "drawLine";
    for (int i = 0; i < 4; ++i)
        text << ' ' << UnitRandom();
    return text.str();
}

class PrimitiveDisplayTest : public ::testing::Test {
protected:
    PrimitiveDisplayTest() {
        // Set before setManager, so the display finds this background in the scheme.
        modes.colorScheme()->setColor(ColorScheme::Background, 0, 0.1f, 0.2f, 0.3f, 1.0f);
        display.setManager(&modes);
        display.attachCanvas(&canvas);
    }

    ModeManager modes;
    PrimitiveDisplay display;
    RecordingCanvas canvas;
};

TEST_F(PrimitiveDisplayTest, EveryFrameAddsARandomLineAndDrawsAllLinesOnTheSchemeBackground) {
    // Seed 11 is used twice: once to make the three expected lines here, and again so the
    // display's frames take the same values.
    SeedUnitRandom(11);
    std::vector<std::string> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(NextRandomLine());
    SeedUnitRandom(11);

    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        canvas.clearCalls();
        display.draw(&canvas);
        // Each frame repeats this state preamble and then draws the first n lines, because the
        // lines build up from one frame to the next.
        std::vector<std::string> expected = {"setYDown", "setDisplayProjection",
                                             "setBackgroundColor", "clear",
                                             "setColor 0.3 0.6 0.9 1"};
        expected.insert(expected.end(), lines.begin(), lines.begin() + frame);
        EXPECT_THAT(canvas.calls(), ElementsAreArray(expected));
    }
    EXPECT_EQ(display.lines().size(), 3u);
    // Each coordinate comes from one UnitRandom value and lies in [0, 1).
    for (const LinePrimitive& line : display.lines()) {
        for (double value : {line.x1, line.y1, line.x2, line.y2}) {
            EXPECT_GE(value, 0.0);
            EXPECT_LT(value, 1.0);
        }
    }
    const Color background = canvas.backgroundColor();
    EXPECT_FLOAT_EQ(background.r, 0.1f);
    EXPECT_FLOAT_EQ(background.g, 0.2f);
    EXPECT_FLOAT_EQ(background.b, 0.3f);
    EXPECT_EQ(display.currentCanvas(), &canvas);
}

TEST_F(PrimitiveDisplayTest, EveryRecordedKindIsDrawnKindByKindAfterTheLines) {
    SeedUnitRandom(5);
    const arr<Point2d> two = PointList({Point2d(0.1, 0.2), Point2d(0.3, 0.4)});
    const arr<Point2d> four =
        PointList({Point2d(0, 0), Point2d(1, 0), Point2d(1, 1), Point2d(0, 1)});
    // Added in reverse: the drawing order is that of the kinds, not of the adds.
    display.addLabel("Weight", 0.5f, 0.5f, 90.0f, 2.0f);
    display.addGradientQuad(four, 0.25f, 0.75f, Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    display.addFilledPolygon(four);
    display.addPolygon(two);
    display.addPoints(two, 3.0);
    display.addPoint(0.5, 0.5, 2.0);
    display.addFilledRectangle(0.1, 0.2, 0.3, 0.4);
    display.addRectangleCorners(0.1, 0.2, 0.3, 0.4);
    display.addRectangle(0.1, 0.2, 0.3, 0.4);
    display.addPolyline(two);
    display.addSector(0.5, 0.5, 0.1, 0.2, 30.0, 90.0);
    display.addArc(0.5, 0.5, 0.2, 0.0, 180.0);
    display.addRing(0.5, 0.5, 0.25, 0.01);
    display.addRing(0.4, 0.4, 0.1, 0.02);
    display.draw(&canvas);

    // Only draw and fill calls are kept, which drops state calls such as setColor from the order
    // being checked.
    std::vector<std::string> drawn;
    for (const std::string& call : canvas.calls())
        if (call.rfind("draw", 0) == 0 || call.rfind("fill", 0) == 0)
            drawn.push_back(call);
    // The rings keep the order in which they were added, and both come after the lines. Point
    // lists are written after a bar as x y pairs.
    EXPECT_THAT(drawn,
                ElementsAre(::testing::StartsWith("drawLine "), "drawRing 0.5 0.5 0.25 0.01",
                            "drawRing 0.4 0.4 0.1 0.02", "drawArc 0.5 0.5 0.2 0 180",
                            "drawSector 0.5 0.5 0.1 0.2 30 90", "drawPolyline | 0.1 0.2 0.3 0.4",
                            "drawRectangle 0.1 0.2 0.3 0.4", "drawRectangleCorners 0.1 0.2 0.3 0.4",
                            "fillRectangle 0.1 0.2 0.3 0.4", "drawPoint 0.5 0.5 2",
                            "drawPoints 3 | 0.1 0.2 0.3 0.4", "drawPolygon | 0.1 0.2 0.3 0.4",
                            "fillPolygon | 0 0 1 0 1 1 0 1",
                            "fillGradientQuad 0.25 0.75 1 0 0 0 0 1 | 0 0 1 0 1 1 0 1",
                            "drawLabel Weight"));
    EXPECT_FLOAT_EQ(canvas.color().b, 0.9f) << "every kind in the display's colour";
}

// A mouse press renders the canvas it came from, not the attached one, and makes that canvas
// current.
TEST_F(PrimitiveDisplayTest, AMousePressRepaintsTheCanvas) {
    RecordingCanvas other;
    display.mouseDown(&other, 0, Point2d(0.5, 0.5));
    EXPECT_THAT(other.calls(), ElementsAre("render"));
    EXPECT_TRUE(canvas.calls().empty());
    EXPECT_EQ(display.currentCanvas(), &other);
}

// The cases show slices growing with the size on screen: ring radius 0.1 gives 72 slices, and 180
// at zoom 2.5. A tiny ring is floored at 6. A 90° arc gives 90 slices, and 270 at zoom 3. An arc
// or sector with a zero or negative sweep still gets 2.
TEST(QuadricSlicesTest, CirclesGetSlicesByTheirSizeOnScreenWithAFloor) {
    struct Case {
        const char* what;
        int slices;
        int expected;
    };
    const Case cases[] = {
        {"tiny ring", RingSlices(0.001, 1.0), 6},
        {"ring", RingSlices(0.1, 1.0), 72},
        {"zoomed ring", RingSlices(0.1, 2.5), 180},
        {"zero sweep arc", ArcSlices(0.0, 0.5, 1.0), 2},
        {"negative sweep arc", ArcSlices(-90.0, 0.5, 1.0), 2},
        {"arc", ArcSlices(90.0, 0.5, 1.0), 90},
        {"zoomed arc", ArcSlices(90.0, 0.5, 3.0), 270},
        {"zero sweep sector", SectorSlices(0.0, 0.5, 1.0), 2},
        {"sector", SectorSlices(90.0, 0.5, 2.0), 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.slices, c.expected) << c.what;
}

} // namespace
