#include "display/LabelPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kWidth = 700, kHeight = 500;
constexpr double kLabelWidth = 80, kLabelHeight = 14;

struct Box {
    double left, bottom, right, top;
};

// The box of an upright label at the anchor.
Box UprightAt(Point2d anchor, double width = kLabelWidth, double height = kLabelHeight) {
    return {anchor.x, anchor.y, anchor.x + width, anchor.y + height};
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool Inside(const Box& box) {
    return box.left >= 0 && box.bottom >= 0 && box.right <= kWidth && box.top <= kHeight;
}

// Each label is centred above its point, moved as far as the window's edges need and no more.
TEST(LabelPlacementTest, ALabelStandsCentredAboveItsPointAndInsideTheWindow) {
    struct Case {
        const char* where;
        Point2d over;
        Point2d anchor;
    } cases[] = {
        {"in the middle", {350, 250}, {310, 250}},
        {"at the right edge", {690, 250}, {kWidth - kLabelWidth, 250}},
        {"at the left edge", {5, 250}, {0, 250}},
        {"at the top", {350, 495}, {310, kHeight - kLabelHeight}},
        {"in the upper right corner", {700, 500}, {kWidth - kLabelWidth, kHeight - kLabelHeight}},
    };
    for (const Case& c : cases) {
        LabelPlacement placement;
        placement.start(kWidth, kHeight);
        const Point2d anchor = *placement.place(c.over, kLabelWidth, kLabelHeight, 0.0);
        EXPECT_DOUBLE_EQ(anchor.x, c.anchor.x) << c.where;
        EXPECT_DOUBLE_EQ(anchor.y, c.anchor.y) << c.where;
    }
    // A label wider than the window starts at its left edge.
    LabelPlacement placement;
    placement.start(kWidth, kHeight);
    EXPECT_DOUBLE_EQ(placement.place({690, 250}, 900, kLabelHeight, 0.0)->x, 0.0);
}

// The end of a rainfall puts the glyphs on one line: their labels, which would pile up, take
// the lines above and below instead, none over another, all inside the window.
TEST(LabelPlacementTest, LabelsOfGlyphsOnOneLineTakeTheLinesAboveAndBelow) {
    LabelPlacement placement;
    placement.start(kWidth, kHeight);
    std::vector<Box> boxes;
    for (int i = 0; i < 20; ++i) {
        const Point2d over(60 + 25 * i, 100);
        const Point2d anchor = *placement.place(over, kLabelWidth, kLabelHeight, 0.0);
        EXPECT_DOUBLE_EQ(anchor.x, over.x - kLabelWidth / 2) << i << ": moved up or down only";
        const double lines = (anchor.y - over.y) / (kLabelHeight * 1.2);
        EXPECT_DOUBLE_EQ(lines, std::round(lines)) << i << ": by whole lines";
        EXPECT_LE(lines, LabelPlacement::kMostLinesUp) << i;
        EXPECT_GE(lines, -LabelPlacement::kMostLinesDown) << i;
        boxes.push_back(UprightAt(anchor));
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(Inside(boxes[i])) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << i << " over " << j;
    }
    EXPECT_DOUBLE_EQ(boxes[0].bottom, 100) << "the first label keeps its place";

    // Labels at one point take the lines up, then down; where none is free a label still
    // shows, where it was asked for.
    placement.start(kWidth, kHeight);
    std::vector<double> lines;
    for (int i = 0; i < LabelPlacement::kMostLinesUp + LabelPlacement::kMostLinesDown + 2; ++i)
        lines.push_back(
            std::round((placement.place({350, 250}, kLabelWidth, kLabelHeight, 0.0)->y - 250) /
                       (kLabelHeight * 1.2)));
    EXPECT_EQ(lines, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, -1, -2, -3, 0}));
}

// A hundred thousand labels in one window: once labels crowd a place, the next that finds no
// clear place there is left out, so that what is drawn stays bounded by the window's cells.
TEST(LabelPlacementTest, LabelsThatWouldOnlyCoverCrowdedPlacesAreLeftOut) {
    LabelPlacement placement;
    placement.start(kWidth, kHeight);
    int atOnePoint = 0;
    for (int i = 0; i < 1000; ++i)
        atOnePoint += placement.place({350, 250}, kLabelWidth, kLabelHeight, 0.0) ? 1 : 0;
    EXPECT_GT(atOnePoint, LabelPlacement::kMostLinesUp + LabelPlacement::kMostLinesDown + 1)
        << "a label without a clear place still shows while few lie there";
    EXPECT_LE(atOnePoint, 3 * LabelPlacement::kMostCrowded);

    placement.start(kWidth, kHeight);
    const int cells = static_cast<int>(std::ceil(kWidth / LabelPlacement::kCellSide) *
                                       std::ceil(kHeight / LabelPlacement::kCellSide));
    int drawn = 0;
    for (int i = 0; i < 100000; ++i)
        drawn += placement.place({(i % 317) * kWidth / 317, (i % 211) * kHeight / 211}, kLabelWidth,
                                 kLabelHeight, 0.0)
                     ? 1
                     : 0;
    EXPECT_LE(drawn, cells * LabelPlacement::kMostCrowded);
    EXPECT_GT(drawn, cells) << "the window is still full of labels";
}

// A tilted label (the tree map's) is kept inside the window by the box it turns into.
TEST(LabelPlacementTest, ATiltedLabelStaysInsideByItsTurnedBox) {
    LabelPlacement placement;
    placement.start(kWidth, kHeight);
    const double radians = 20.0 * M_PI / 180.0;
    const Point2d anchor = *placement.place({695, 490}, kLabelWidth, kLabelHeight, radians);
    const double c = std::cos(radians), s = std::sin(radians);
    for (const auto& [u, v] : {std::pair{0.0, 0.0},
                               {kLabelWidth, 0.0},
                               {0.0, kLabelHeight},
                               {kLabelWidth, kLabelHeight}}) {
        const double x = anchor.x + u * c - v * s, y = anchor.y + u * s + v * c;
        EXPECT_GE(x, -1e-9);
        EXPECT_LE(x, kWidth + 1e-9);
        EXPECT_GE(y, -1e-9);
        EXPECT_LE(y, kHeight + 1e-9);
    }
    // In the middle its baseline's centre lies on the point.
    const Point2d middle = *placement.place({300, 200}, kLabelWidth, kLabelHeight, radians);
    EXPECT_NEAR(middle.x + kLabelWidth / 2 * c, 300, 1e-9);
    EXPECT_NEAR(middle.y + kLabelWidth / 2 * s, 200, 1e-9);
}

// Glyphs panned or zoomed out of the window keep their labels with them, and a canvas that
// cannot tell its size keeps every label as asked.
TEST(LabelPlacementTest, LabelsOfPointsOutsideTheWindowOrOfNoWindowStayAsAsked) {
    LabelPlacement placement;
    placement.start(kWidth, kHeight);
    const Point2d outside = *placement.place({800, 250}, kLabelWidth, kLabelHeight, 0.0);
    EXPECT_DOUBLE_EQ(outside.x, 760);
    EXPECT_DOUBLE_EQ(outside.y, 250);
    EXPECT_DOUBLE_EQ(placement.place({690, 250}, kLabelWidth, kLabelHeight, 0.0)->y, 250)
        << "the label outside took no room";

    placement.start(0, 0);
    const Point2d unsized = *placement.place({690, 250}, kLabelWidth, kLabelHeight, 0.0);
    EXPECT_DOUBLE_EQ(unsized.x, 650);
    EXPECT_DOUBLE_EQ(unsized.y, 250);
}

} // namespace
