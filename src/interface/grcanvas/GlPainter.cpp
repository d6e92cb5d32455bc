#include "interface/grcanvas/GlPainter.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

void setCapability(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

void GlPainter::setColor(const Color& color) {
    glColor4f(color.r, color.g, color.b, color.a);
}

void GlPainter::setLineWidth(float pixels) {
    glLineWidth(pixels);
}

void GlPainter::setBlending(bool on) {
    setCapability(GL_BLEND, on);
    if (on)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlPainter::setDepthTest(bool on) {
    setCapability(GL_DEPTH_TEST, on);
}

void GlPainter::clearDepthBuffer() {
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlPainter::drawTexturedQuad(int texture, const WorldRect& rect, double z) {
    if (texture == 0) // a refused texture; the default one would show as a white square
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex3d(rect.x0, rect.y0, z);
    glTexCoord2d(1.0, 0.0);
    glVertex3d(rect.x1, rect.y0, z);
    glTexCoord2d(1.0, 1.0);
    glVertex3d(rect.x1, rect.y1, z);
    glTexCoord2d(0.0, 1.0);
    glVertex3d(rect.x0, rect.y1, z);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void GlPainter::fillQuad(const WorldRect& rect, double z) {
    drawVertices(GL_QUADS,
                 {Point2d(rect.x0, rect.y0), Point2d(rect.x1, rect.y0), Point2d(rect.x1, rect.y1),
                  Point2d(rect.x0, rect.y1)},
                 z);
}

void GlPainter::drawLineStrip(const std::vector<Point2d>& points, double z) {
    drawVertices(GL_LINE_STRIP, points, z);
}

void GlPainter::drawSegments(const std::vector<Point2d>& endpoints, double z) {
    drawVertices(GL_LINES, endpoints, z);
}

void GlPainter::drawPoints(const std::vector<Point2d>& points, double z) {
    drawVertices(GL_POINTS, points, z);
}

// Leaves the colour of the last vertex current, as immediate mode does.
void GlPainter::drawShadedQuadStrip(const std::vector<Point2d>& points,
                                    const std::vector<Color>& colors, double z) {
    const size_t count = std::min(points.size(), colors.size());
    glBegin(GL_QUAD_STRIP);
    for (size_t i = 0; i < count; ++i) {
        glColor4f(colors[i].r, colors[i].g, colors[i].b, colors[i].a);
        glVertex3d(points[i].x, points[i].y, z);
    }
    glEnd();
}

void GlPainter::drawVertices(unsigned mode, const std::vector<Point2d>& points, double z) {
    glBegin(mode);
    for (const Point2d& point : points)
        glVertex3d(point.x, point.y, z);
    glEnd();
}
