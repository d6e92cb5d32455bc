#pragma once

#include "basic/Color.h"
#include "basic/Point2d.h"
#include "display/Texture.h"

#include <vector>

// An axis-aligned rectangle in world units, from corner (x0, y0) to corner (x1, y1).
struct WorldRect {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

// What the displays draw with: a narrow immediate-mode drawing interface in world units,
// reached through the canvas. Shapes take the current colour and line width.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void setColor(const Color& color) = 0;
    // Logical pixels: a desktop scaled to 200% draws lines twice as many framebuffer pixels wide.
    virtual void setLineWidth(float pixels) = 0;
    // Blending with source alpha and one minus source alpha.
    virtual void setBlending(bool on) = 0;
    virtual void setDepthTest(bool on) = 0;
    virtual void clearDepthBuffer() = 0;

    // Between the two the painter may hold back textured quads and line strips and draw them
    // together at the end, the quads first: for shapes that do not overlap under the depth
    // test, as glyphs and their frames. Any other drawing or state change draws what was held
    // first.
    virtual void beginBatch() {}
    virtual void endBatch() {}

    // The whole texture on the rectangle at depth z: texture coordinates (0, 0) at (x0, y0)
    // and (1, 1) at (x1, y1). Texturing is on for this quad only. No texture draws nothing.
    virtual void drawTexturedQuad(TextureHandle texture, const WorldRect& rect, double z) = 0;
    virtual void fillQuad(const WorldRect& rect, double z) = 0;
    virtual void drawLineStrip(const std::vector<Point2d>& points, double z) = 0;
    // One segment per pair of points.
    virtual void drawSegments(const std::vector<Point2d>& endpoints, double z) = 0;
    virtual void drawPoints(const std::vector<Point2d>& points, double z) = 0;
    // A quad strip with a colour per vertex, shaded between them; the current colour is not
    // used. Points and colours pair up; a point without a colour is not drawn.
    virtual void drawShadedQuadStrip(const std::vector<Point2d>& points,
                                     const std::vector<Color>& colors, double z) = 0;
};
