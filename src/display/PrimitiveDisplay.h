#pragma once

#include "display/DisplayInterface.h"
#include "display/Primitives.h"

#include <string>
#include <tuple>
#include <vector>

// A display that records overlay primitives and draws them with the canvas's primitives instead
// of through layers and scene nodes. Every frame first records one more line between random
// points, then draws every recorded primitive, kind by kind in the order of the add operations
// below and each kind in recording order, in one colour on the colour scheme's background.
// A mouse press repaints the canvas. No display id makes one.
class PrimitiveDisplay : public DisplayInterface {
public:
    static const Color kPrimitiveColor;

    void draw(Canvas* canvas) override;
    void mouseDown(Canvas* canvas, int button, Point2d world) override;
    // Y down, the display projection, and the canvas cleared to the scheme's background.
    virtual void beginFrame(Canvas* canvas);

    void addLine(double x1, double y1, double x2, double y2);
    void addRing(double x, double y, double radius, double halfWidth);
    void addArc(double x, double y, double radius, double startAngle, double sweepAngle);
    void addSector(double x, double y, double innerRadius, double outerRadius, double startAngle,
                   double sweepAngle);
    void addPolyline(const arr<Point2d>& points);
    void addRectangle(double x, double y, double width, double height);
    void addRectangleCorners(double x1, double x2, double y1, double y2);
    void addFilledRectangle(double x, double y, double width, double height);
    void addPoint(double x, double y, double size);
    void addPoints(const arr<Point2d>& points, double size);
    void addPolygon(const arr<Point2d>& points);
    void addFilledPolygon(const arr<Point2d>& points);
    void addGradientQuad(const arr<Point2d>& corners, float alpha1, float alpha2,
                         const Color& color1, const Color& color2);
    void addLabel(const std::string& text, float x, float y, float angle, float scale);

    const std::vector<LinePrimitive>& lines() const { return recorded<LinePrimitive>(); }

private:
    template <class Kind> std::vector<Kind>& recorded() {
        return std::get<std::vector<Kind>>(lists_);
    }
    template <class Kind> const std::vector<Kind>& recorded() const {
        return std::get<std::vector<Kind>>(lists_);
    }
    template <class Kind> void record(Kind primitive) {
        recorded<Kind>().push_back(std::move(primitive));
    }
    void drawRecorded(Canvas& canvas) const;

    std::tuple<std::vector<LinePrimitive>, std::vector<RingPrimitive>, std::vector<ArcPrimitive>,
               std::vector<SectorPrimitive>, std::vector<PolylinePrimitive>,
               std::vector<RectanglePrimitive>, std::vector<RectangleCornersPrimitive>,
               std::vector<FilledRectanglePrimitive>, std::vector<PointPrimitive>,
               std::vector<PointsPrimitive>, std::vector<PolygonPrimitive>,
               std::vector<FilledPolygonPrimitive>, std::vector<GradientQuadPrimitive>,
               std::vector<LabelPrimitive>>
        lists_;
};
