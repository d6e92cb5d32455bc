/*
 * Declares one plain struct per overlay primitive, holding its drawing arguments as fields so that
 * a display can keep them and replay them later through drawOn.
 */
#pragma once

#include "basic/Color.h"
#include "basic/Point2d.h"
#include "basic/arr.h"

#include <initializer_list>
#include <string>

// A declaration is enough here because drawOn takes the canvas by reference.
class Canvas;

// A point list for the primitives that take one.
arr<Point2d> PointList(std::initializer_list<Point2d> points);

// The recorded arguments of one overlay primitive each, drawn with the canvas primitive of the
// same kind.
struct LinePrimitive {
    double x1, y1, x2, y2;
    void drawOn(Canvas& canvas) const;
};

struct RingPrimitive {
    double x, y, radius, halfWidth;
    void drawOn(Canvas& canvas) const;
};

struct ArcPrimitive {
    double x, y, radius, startAngle, sweepAngle;
    void drawOn(Canvas& canvas) const;
};

struct SectorPrimitive {
    double x, y, innerRadius, outerRadius, startAngle, sweepAngle;
    void drawOn(Canvas& canvas) const;
};

struct PolylinePrimitive {
    arr<Point2d> points;
    void drawOn(Canvas& canvas) const;
};

struct RectanglePrimitive {
    double x, y, width, height;
    void drawOn(Canvas& canvas) const;
};

struct RectangleCornersPrimitive {
    // Fields are in x1, x2, y1, y2 order, unlike LinePrimitive's x1, y1, x2, y2, and brace
    // initialisation follows this order.
    double x1, x2, y1, y2;
    void drawOn(Canvas& canvas) const;
};

struct FilledRectanglePrimitive {
    double x, y, width, height;
    void drawOn(Canvas& canvas) const;
};

struct PointPrimitive {
    double x, y, size;
    void drawOn(Canvas& canvas) const;
};

struct PointsPrimitive {
    arr<Point2d> points;
    double size;
    void drawOn(Canvas& canvas) const;
};

struct PolygonPrimitive {
    arr<Point2d> points;
    void drawOn(Canvas& canvas) const;
};

struct FilledPolygonPrimitive {
    arr<Point2d> points;
    void drawOn(Canvas& canvas) const;
};

struct GradientQuadPrimitive {
    arr<Point2d> corners;
    // Two alphas and two colours, passed to fillGradientQuad in this order.
    float alpha1, alpha2;
    Color color1, color2;
    void drawOn(Canvas& canvas) const;
};

struct LabelPrimitive {
    std::string text;
    // Single precision, unlike the double coordinates of the shape primitives.
    float x, y, angle, scale;
    void drawOn(Canvas& canvas) const;
};
