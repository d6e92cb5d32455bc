/*
 * Gives each recorded primitive a drawOn that passes its stored fields, in the same order, to the
 * canvas call of the same kind, and builds point lists from initializer lists.
 */
#include "display/Primitives.h"

#include "display/Canvas.h"

arr<Point2d> PointList(std::initializer_list<Point2d> points) {
    arr<Point2d> list;
    // Sized first, then filled by index in the initializer list's order; an empty list gives
    // length 0.
    list.SetLen(static_cast<int>(points.size()));
    int i = 0;
    for (const Point2d& point : points)
        list[i++] = point;
    return list;
}

void LinePrimitive::drawOn(Canvas& canvas) const {
    canvas.drawLine(x1, y1, x2, y2);
}

void RingPrimitive::drawOn(Canvas& canvas) const {
    canvas.drawRing(x, y, radius, halfWidth);
}

void ArcPrimitive::drawOn(Canvas& canvas) const {
    canvas.drawArc(x, y, radius, startAngle, sweepAngle);
}

void SectorPrimitive::drawOn(Canvas& canvas) const {
    canvas.drawSector(x, y, innerRadius, outerRadius, startAngle, sweepAngle);
}

void PolylinePrimitive::drawOn(Canvas& canvas) const {
    canvas.drawPolyline(points);
}

void RectanglePrimitive::drawOn(Canvas& canvas) const {
    canvas.drawRectangle(x, y, width, height);
}

void RectangleCornersPrimitive::drawOn(Canvas& canvas) const {
    // The corners go as x1, x2, y1, y2, the order the struct stores them.
    canvas.drawRectangleCorners(x1, x2, y1, y2);
}

void FilledRectanglePrimitive::drawOn(Canvas& canvas) const {
    canvas.fillRectangle(x, y, width, height);
}

void PointPrimitive::drawOn(Canvas& canvas) const {
    canvas.drawPoint(x, y, size);
}

void PointsPrimitive::drawOn(Canvas& canvas) const {
    canvas.drawPoints(points, size);
}

void PolygonPrimitive::drawOn(Canvas& canvas) const {
    canvas.drawPolygon(points);
}

void FilledPolygonPrimitive::drawOn(Canvas& canvas) const {
    canvas.fillPolygon(points);
}

void GradientQuadPrimitive::drawOn(Canvas& canvas) const {
    canvas.fillGradientQuad(corners, alpha1, alpha2, color1, color2);
}

void LabelPrimitive::drawOn(Canvas& canvas) const {
    canvas.drawLabel(text, x, y, angle, scale);
}
