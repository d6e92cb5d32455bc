#pragma once

#include "basic/Point2d.h"
#include "display/DisplayMode.h"

// The canvas's zoom and pan of the displays' world: a world point p is shown where the display
// projection puts (p + pan) * zoom, per axis.
struct ViewTransform {
    double xZoom = 1.0;
    double yZoom = 1.0;
    double xPan = 0.0;
    double yPan = 0.0;
};

// The orthographic projection of the displays' world onto a canvas of width x height pixels:
// the unit square with a margin of 30 pixels' worth on every side, the margin beyond y = 1 four
// times as wide in the parallel-coordinates mode (room for its slanted dimension names), with
// world y growing up or down the window.
class DisplayProjection {
public:
    DisplayProjection(DisplayMode projectionMode, bool yUp, int width, int height);

    double left() const { return left_; }
    double right() const { return right_; }
    double bottom() const { return bottom_; }
    double top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The world point shown at a window point (x from the left, y from the top of the window)
    // under this projection and the view transform: the exact inverse, whatever the mode.
    Point2d windowToWorld(double x, double yFromTop, const ViewTransform& view) const;

private:
    int width_;
    int height_;
    double left_, right_, bottom_, top_;
};
