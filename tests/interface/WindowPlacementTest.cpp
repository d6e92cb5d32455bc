/*
 * Checks two rectangle functions on a 1280 by 1024 screen. KeepWithin moves and shrinks a
 * rectangle into an area. PlaceBeside picks the room for a 450 by 700 frame next to a 700 by 850
 * main frame or next to a second frame.
 */
#include "interface/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const wxRect kScreen(0, 0, 1280, 1024);
const wxRect kMain(0, 0, 700, 850);
const wxSize kFrame(450, 700);

TEST(KeepWithin, MovesARectangleIntoTheAreaAndShrinksOneTooLarge) {
    struct Case {
        wxRect rect, kept;
    };
    // A rectangle past the lower right corner moves back to 1280 - 100 = 1180 and 1024 - 50 = 974;
    // one wider than the area is cut to 1280 and put at x 0.
    for (const Case& c : {Case{{10, 20, 100, 50}, {10, 20, 100, 50}},
                          Case{{1200, 1000, 100, 50}, {1180, 974, 100, 50}},
                          Case{{-30, -5, 100, 50}, {0, 0, 100, 50}},
                          Case{{500, 300, 2000, 50}, {0, 300, 1280, 50}}}) {
        SCOPED_TRACE(c.rect.x);
        EXPECT_EQ(KeepWithin(c.rect, kScreen), c.kept);
    }
    const wxRect panelled(0, 30, 1280, 994);
    EXPECT_EQ(KeepWithin(kMain, panelled), wxRect(0, 30, 700, 850)) << "below a top panel";
}

TEST(PlaceBeside, GivesTheFrameTheFirstRoomBesideTheMainOrTheOtherFrameThatHoldsMostOfIt) {
    struct Case {
        const char* what;
        wxRect other, screen, room;
    };
    const wxRect besideMain(700, 0, 450, 700);
    const wxRect wide(0, 0, 1700, 1024);
    for (const Case& c : {
             // An empty other rectangle means no second frame. Beside the main frame the room runs
             // from x 700 to the screen's edge, 580 wide; when the screen equals the main frame,
             // the room overlaps it at 700 - 450 = 250.
             Case{"beside the main frame, at its top", {}, kScreen, {700, 0, 580, 1024}},
             Case{"beside the other frame", besideMain, wide, {1150, 0, 550, 1024}},
             Case{"below the other frame", {700, 0, 450, 300}, kScreen, {700, 300, 580, 724}},
             Case{"below the other frame, in less room than the frame needs",
                  {700, 0, 450, 500},
                  kScreen,
                  {700, 500, 580, 524}},
             Case{"beside the main frame on a narrow screen",
                  {},
                  {0, 0, 1024, 768},
                  {700, 0, 324, 768}},
             Case{"over the main frame where it fills the screen",
                  {},
                  {0, 0, 700, 850},
                  {250, 0, 450, 850}},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceBeside(kMain, c.other, kFrame, c.screen), c.room);
    }
}

} // namespace
