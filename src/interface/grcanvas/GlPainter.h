#pragma once

#include "display/Painter.h"

// The drawing interface of the displays in immediate-mode OpenGL, on the context that its
// canvas has made current.
class GlPainter : public Painter {
public:
    void setColor(const Color& color) override;
    void setLineWidth(float pixels) override;
    void setBlending(bool on) override;
    void setDepthTest(bool on) override;
    void clearDepthBuffer() override;

    void drawTexturedQuad(int texture, const WorldRect& rect, double z) override;
    void fillQuad(const WorldRect& rect, double z) override;
    void drawLineStrip(const std::vector<Point2d>& points, double z) override;
    void drawSegments(const std::vector<Point2d>& endpoints, double z) override;
    void drawPoints(const std::vector<Point2d>& points, double z) override;
    void drawShadedQuadStrip(const std::vector<Point2d>& points, const std::vector<Color>& colors,
                             double z) override;

private:
    static void drawVertices(unsigned mode, const std::vector<Point2d>& points, double z);
};
