/*
 * Records overlay primitives in one vector per kind and replays them on each draw. Each add
 * function stores its arguments as a primitive struct in the tuple entry of that type. draw
 * records a random line, prepares the frame, sets the single colour, and replays every list in
 * tuple order. The shown code never empties the lists, so each draw adds one more line to those
 * already recorded.
 */
#include "display/PrimitiveDisplay.h"

#include "basic/UnitRandom.h"
#include "display/Canvas.h"
#include "display/ColorScheme.h"

const Color PrimitiveDisplay::kPrimitiveColor(0.3f, 0.6f, 0.9f, 1.0f);

void PrimitiveDisplay::draw(Canvas* canvas) {
    // The base's draw runs before anything is recorded or drawn here.
    DisplayInterface::draw(canvas);
    // One at a time: the order in which arguments are evaluated is not fixed.
    const double x1 = UnitRandom();
    const double y1 = UnitRandom();
    const double x2 = UnitRandom();
    const double y2 = UnitRandom();
    // Recorded before beginFrame, so the new line is drawn in this same frame.
    addLine(x1, y1, x2, y2);
    beginFrame(canvas);
    // One colour, set on the canvas for every primitive replayed below.
    canvas->setColor(kPrimitiveColor);
    drawRecorded(*canvas);
}

void PrimitiveDisplay::mouseDown(Canvas* canvas, int button, Point2d world) {
    DisplayInterface::mouseDown(canvas, button, world);
    // Repaints after the base has handled the press.
    canvas->render();
}

void PrimitiveDisplay::beginFrame(Canvas* canvas) {
    canvas->setYDown();
    canvas->setDisplayProjection();
    // Needs a colour scheme to be set before the first frame.
    canvas->setBackgroundColor(colorScheme()->color(ColorScheme::Background, 0));
    canvas->clear();
}

void PrimitiveDisplay::drawRecorded(Canvas& canvas) const {
    // std::apply unpacks the tuple into its vectors, and the fold runs drawList on each in tuple
    // order. Lines therefore draw first and labels last, each kind in recording order.
    std::apply(
        [&canvas](const auto&... lists) {
            auto drawList = [&canvas](const auto& list) {
                for (const auto& primitive : list)
                    primitive.drawOn(canvas);
            };
            (drawList(lists), ...);
        },
        lists_);
}

void PrimitiveDisplay::addLine(double x1, double y1, double x2, double y2) {
    // Every add function goes through record, which picks the vector by the primitive's type.
    record(LinePrimitive{x1, y1, x2, y2});
}

void PrimitiveDisplay::addRing(double x, double y, double radius, double halfWidth) {
    record(RingPrimitive{x, y, radius, halfWidth});
}

void PrimitiveDisplay::addArc(double x, double y, double radius, double startAngle,
                              double sweepAngle) {
    record(ArcPrimitive{x, y, radius, startAngle, sweepAngle});
}

void PrimitiveDisplay::addSector(double x, double y, double innerRadius, double outerRadius,
                                 double startAngle, double sweepAngle) {
    record(SectorPrimitive{x, y, innerRadius, outerRadius, startAngle, sweepAngle});
}

void PrimitiveDisplay::addPolyline(const arr<Point2d>& points) {
    record(PolylinePrimitive{points});
}

void PrimitiveDisplay::addRectangle(double x, double y, double width, double height) {
    record(RectanglePrimitive{x, y, width, height});
}

void PrimitiveDisplay::addRectangleCorners(double x1, double x2, double y1, double y2) {
    record(RectangleCornersPrimitive{x1, x2, y1, y2});
}

void PrimitiveDisplay::addFilledRectangle(double x, double y, double width, double height) {
    record(FilledRectanglePrimitive{x, y, width, height});
}

void PrimitiveDisplay::addPoint(double x, double y, double size) {
    record(PointPrimitive{x, y, size});
}

void PrimitiveDisplay::addPoints(const arr<Point2d>& points, double size) {
    record(PointsPrimitive{points, size});
}

void PrimitiveDisplay::addPolygon(const arr<Point2d>& points) {
    record(PolygonPrimitive{points});
}

void PrimitiveDisplay::addFilledPolygon(const arr<Point2d>& points) {
    record(FilledPolygonPrimitive{points});
}

void PrimitiveDisplay::addGradientQuad(const arr<Point2d>& corners, float alpha1, float alpha2,
                                       const Color& color1, const Color& color2) {
    record(GradientQuadPrimitive{corners, alpha1, alpha2, color1, color2});
}

void PrimitiveDisplay::addLabel(const std::string& text, float x, float y, float angle,
                                float scale) {
    record(LabelPrimitive{text, x, y, angle, scale});
}
