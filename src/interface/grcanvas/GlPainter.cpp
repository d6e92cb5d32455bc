/*
 * Draws the displays' primitives in OpenGL immediate mode, except that between beginBatch and
 * endBatch textured quads and line strips are held in vertex arrays, grouped by texture and by
 * line width. Calls that draw another primitive or change blending or depth first call drawHeld,
 * so held geometry lands before them. Colour and line width are kept in members as well as set in
 * OpenGL, so drawHeld can restore them after drawing from colour arrays.
 */
#include "interface/grcanvas/GlPainter.h"

#include "interface/grcanvas/GlyphAtlas.h"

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

// Vertex i sits at vertices[3i] and its colour at colors[4i]; drawHeld counts vertices as
// vertices.size() / 3.
void GlPainter::Batch::add(double x, double y, double z, const Color& color) {
    vertices.insert(vertices.end(),
                    {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    colors.insert(colors.end(), {color.r, color.g, color.b, color.a});
}

void GlPainter::setColor(const Color& color) {
    color_ = color;
    glColor4f(color.r, color.g, color.b, color.a);
}

// The OpenGL width counts framebuffer pixels: 1.5 logical pixels at a pixel scale of 2 gives 3.
// There is no flush, because each line batch keeps its own width.
void GlPainter::setLineWidth(float pixels) {
    lineWidth_ = pixels;
    glLineWidth(pixels * pixelScale_);
}

void GlPainter::setBlending(bool on) {
    // Held geometry must draw under the blending that was in force when it was added.
    drawHeld();
    setCapability(GL_BLEND, on);
    if (on)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlPainter::setDepthTest(bool on) {
    drawHeld();
    setCapability(GL_DEPTH_TEST, on);
}

void GlPainter::clearDepthBuffer() {
    drawHeld();
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlPainter::beginBatch() {
    batching_ = true;
}

void GlPainter::endBatch() {
    drawHeld();
    batching_ = false;
}

void GlPainter::drawTexturedQuad(TextureHandle texture, const WorldRect& rect, double z) {
    if (texture.isNone()) // a refused texture; the default one would show as a white square
        return;
    // A texture of its own covers the whole unit square; for an atlas glyph, find replaces this
    // with the page and its sub-rectangle, and a glyph no longer in the atlas draws nothing.
    GlyphAtlas::Patch patch{texture.texture(), 0.0f, 0.0f, 1.0f, 1.0f};
    if (texture.isAtlasGlyph() && !atlas_.find(texture.atlasGlyph(), patch))
        return;
    if (batching_) {
        // Glyphs on one atlas page share a batch, so thousands of them draw in a single
        // glDrawArrays.
        auto batch = std::find_if(quads_.begin(), quads_.end(),
                                  [&](const Batch& b) { return b.texture == patch.page; });
        if (batch == quads_.end()) {
            quads_.emplace_back();
            batch = quads_.end() - 1;
            batch->texture = patch.page;
        }
        // Colour is stored per vertex because the colour array replaces the current colour when
        // the batch is drawn.
        batch->add(rect.x0, rect.y0, z, color_);
        batch->add(rect.x1, rect.y0, z, color_);
        batch->add(rect.x1, rect.y1, z, color_);
        batch->add(rect.x0, rect.y1, z, color_);
        batch->texCoords.insert(batch->texCoords.end(), {patch.s0, patch.t0, patch.s1, patch.t0,
                                                         patch.s1, patch.t1, patch.s0, patch.t1});
        return;
    }
    // Texturing is enabled only for this quad, so later untextured primitives stay untextured.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, patch.page);
    glBegin(GL_QUADS);
    glTexCoord2f(patch.s0, patch.t0);
    glVertex3d(rect.x0, rect.y0, z);
    glTexCoord2f(patch.s1, patch.t0);
    glVertex3d(rect.x1, rect.y0, z);
    glTexCoord2f(patch.s1, patch.t1);
    glVertex3d(rect.x1, rect.y1, z);
    glTexCoord2f(patch.s0, patch.t1);
    glVertex3d(rect.x0, rect.y1, z);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void GlPainter::fillQuad(const WorldRect& rect, double z) {
    drawHeld();
    drawVertices(GL_QUADS,
                 {Point2d(rect.x0, rect.y0), Point2d(rect.x1, rect.y0), Point2d(rect.x1, rect.y1),
                  Point2d(rect.x0, rect.y1)},
                 z);
}

// A batch holds the strip as its segments, which draw the same pixels.
void GlPainter::drawLineStrip(const std::vector<Point2d>& points, double z) {
    if (!batching_) {
        drawVertices(GL_LINE_STRIP, points, z);
        return;
    }
    // Strips of equal width share a batch whatever their colour.
    auto batch = std::find_if(lines_.begin(), lines_.end(),
                              [&](const Batch& b) { return b.lineWidth == lineWidth_; });
    if (batch == lines_.end()) {
        lines_.emplace_back();
        batch = lines_.end() - 1;
        batch->lineWidth = lineWidth_;
    }
    // n points become n - 1 segments: a, b, c give a-b and b-c. Fewer than two points add nothing.
    for (size_t i = 1; i < points.size(); ++i) {
        batch->add(points[i - 1].x, points[i - 1].y, z, color_);
        batch->add(points[i].x, points[i].y, z, color_);
    }
}

void GlPainter::drawSegments(const std::vector<Point2d>& endpoints, double z) {
    drawHeld();
    drawVertices(GL_LINES, endpoints, z);
}

void GlPainter::drawPoints(const std::vector<Point2d>& points, double z) {
    drawHeld();
    // At a pixel scale of 2 a point covers 2 x 2 framebuffer pixels. The size stays set after the
    // call.
    glPointSize(pixelScale_); // one logical pixel
    drawVertices(GL_POINTS, points, z);
}

// Leaves the colour of the last vertex current, as immediate mode does.
void GlPainter::drawShadedQuadStrip(const std::vector<Point2d>& points,
                                    const std::vector<Color>& colors, double z) {
    drawHeld();
    // A quad strip takes points in pairs: 6 points give 2 quads. Points or colours beyond the
    // shorter list are ignored.
    const size_t count = std::min(points.size(), colors.size());
    glBegin(GL_QUAD_STRIP);
    for (size_t i = 0; i < count; ++i) {
        glColor4f(colors[i].r, colors[i].g, colors[i].b, colors[i].a);
        glVertex3d(points[i].x, points[i].y, z);
    }
    glEnd();
    // color_ tracks OpenGL's current colour, so a later drawHeld restores this colour.
    if (count > 0)
        color_ = colors[count - 1];
}

void GlPainter::drawVertices(unsigned mode, const std::vector<Point2d>& points, double z) {
    glBegin(mode);
    for (const Point2d& point : points)
        glVertex3d(point.x, point.y, z);
    glEnd();
}

// Afterwards the current colour and line width are the last ones set, as if nothing had been
// held: drawing from a colour array leaves the current colour undefined.
void GlPainter::drawHeld() {
    // With nothing held, OpenGL state is left untouched.
    if (quads_.empty() && lines_.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // All held quads draw before all held lines, whatever order they were added in.
    if (!quads_.empty()) {
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        for (const Batch& batch : quads_) {
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            glVertexPointer(3, GL_FLOAT, 0, batch.vertices.data());
            glColorPointer(4, GL_FLOAT, 0, batch.colors.data());
            glTexCoordPointer(2, GL_FLOAT, 0, batch.texCoords.data());
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(batch.vertices.size() / 3));
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
    for (const Batch& batch : lines_) {
        // Each batch sets its own width, which the last line of this method then resets.
        glLineWidth(batch.lineWidth * pixelScale_);
        glVertexPointer(3, GL_FLOAT, 0, batch.vertices.data());
        glColorPointer(4, GL_FLOAT, 0, batch.colors.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(batch.vertices.size() / 3));
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Emptying the batches keeps a later flush from drawing them twice.
    quads_.clear();
    lines_.clear();
    glColor4f(color_.r, color_.g, color_.b, color_.a);
    glLineWidth(lineWidth_ * pixelScale_);
}
