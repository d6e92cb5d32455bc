#pragma once

#include "basic/Point2d.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// Where the labels of one frame go in the window, in window pixels with y up: each label
// stands centred above its point, moved inside the window and, where the room allows, clear
// of the labels placed before it. Labels are placed in drawing order, so the first keep their
// places and the later ones give way. Where labels crowd so that one more could not be read,
// it is not drawn at all: however many labels a frame has, the room they are searched in and the
// labels drawn stay bounded by the window.
class LabelPlacement {
public:
    // The most lines by which a label moves up, or down (over its own glyph), to get clear of
    // the others.
    static constexpr int kMostLinesUp = 8;
    static constexpr int kMostLinesDown = 3;
    // The most labels whose boxes meet one cell of the placement's grid (kCellSide pixels
    // square) before a label that finds no clear place there is left out.
    static constexpr int kMostCrowded = 24;
    static constexpr double kCellSide = 64.0;

    // Starts a frame in a window of the size; nothing is placed yet. A window without a size
    // keeps every label where it is asked for.
    void start(double windowWidth, double windowHeight);

    // The anchor of a label of width x height pixels (the lower left corner of its upright
    // box, about which the box turns by `radians`, counter-clockwise) that centres the label's
    // baseline on the point `over`. The label is moved inside the window and, when it would
    // cover a label placed before, by whole lines (up first, then down) to the nearest place
    // that covers none, within kMostLinesUp and kMostLinesDown; where there is none it keeps
    // the place inside the window, unless a grid cell it would cover already meets
    // kMostCrowded labels. A label whose point's cell meets that many is not placed at all.
    // A label left out is not drawn (no anchor) and takes no room. A label whose
    // point lies outside the window stays as asked and takes no room.
    std::optional<Point2d> place(Point2d over, double width, double height, double radians);
    // Whether the grid cell of a point inside the window already meets kMostCrowded labels: a
    // label for it would be left out, which is told before the label is measured.
    bool isCrowdedAt(Point2d over) const;

private:
    struct Box {
        double left, bottom, right, top;
        bool overlaps(const Box& other) const {
            return left < other.right && other.left < right && bottom < other.top &&
                   other.bottom < top;
        }
    };
    // Whether the box lies at least `gap` away from every box placed.
    bool isFree(const Box& box, double gap) const;
    void take(const Box& box);
    bool isCrowded(const Box& box) const;
    // The cells of the grid that the box covers, by which placed boxes are found.
    template <class Visit> void forCells(const Box& box, Visit visit) const;
    static std::int64_t CellKey(int column, int row);

    double width_ = 0.0, height_ = 0.0;
    std::vector<Box> placed_;
    std::unordered_map<std::int64_t, std::vector<int>> cells_;
};
