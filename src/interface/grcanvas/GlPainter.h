#pragma once

#include "display/Painter.h"

#include <vector>

class GlyphAtlas;

// The drawing interface of the displays in OpenGL, on the context that its canvas has made
// current: immediate mode, but a batch draws its textured quads with one vertex array per
// texture and its line strips with one per line width. Textures are textures of their own or
// glyphs of the canvas's glyph atlas.
class GlPainter : public Painter {
public:
    explicit GlPainter(const GlyphAtlas& atlas) : atlas_(atlas) {}

    // Framebuffer pixels per logical pixel (2 on a desktop scaled to 200%).
    void setPixelScale(float scale) { pixelScale_ = scale; }
    void setColor(const Color& color) override;
    // In logical pixels, so that lines (and points, one logical pixel wide) look alike at any
    // desktop scale.
    void setLineWidth(float pixels) override;
    void setBlending(bool on) override;
    void setDepthTest(bool on) override;
    void clearDepthBuffer() override;

    void beginBatch() override;
    void endBatch() override;

    void drawTexturedQuad(TextureHandle texture, const WorldRect& rect, double z) override;
    void fillQuad(const WorldRect& rect, double z) override;
    void drawLineStrip(const std::vector<Point2d>& points, double z) override;
    void drawSegments(const std::vector<Point2d>& endpoints, double z) override;
    void drawPoints(const std::vector<Point2d>& points, double z) override;
    void drawShadedQuadStrip(const std::vector<Point2d>& points, const std::vector<Color>& colors,
                             double z) override;

private:
    // Vertices of one primitive type with their colours (and texture coordinates).
    struct Batch {
        unsigned texture = 0;
        float lineWidth = 0.0f;
        std::vector<float> vertices; // as OpenGL keeps them
        std::vector<float> texCoords;
        std::vector<float> colors;
        void add(double x, double y, double z, const Color& color);
    };

    static void drawVertices(unsigned mode, const std::vector<Point2d>& points, double z);
    // Draws and empties what the batch holds.
    void drawHeld();

    const GlyphAtlas& atlas_;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float lineWidth_ = 1.0f;
    float pixelScale_ = 1.0f;
    bool batching_ = false;
    std::vector<Batch> quads_; // one per texture
    std::vector<Batch> lines_; // one per line width
};
