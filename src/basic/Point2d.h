/*
 * A plain pair of double coordinates, both zero by default.
 */
#pragma once

struct Point2d {
    double x = 0.0;
    double y = 0.0;

    Point2d() = default;
    Point2d(double px, double py) : x(px), y(py) {}
};
