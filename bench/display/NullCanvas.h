/*
 * Supplies a painter and a canvas that draw nothing, so benchmark frames cost only the display
 * code. NullPainter ignores every call except textured quads, which it counts. NullCanvas passes
 * render to the ModeManager set with setClient, which must be called before any render. It keeps
 * one map of texture records per texture layer and hands out increasing texture names. Projection
 * is the identity, so world and window coordinates coincide.
 */
#pragma once

#include "display/Canvas.h"
#include "display/ModeManager.h"
#include "display/Painter.h"

#include <map>
#include <string>
#include <vector>

// A canvas and a painter that keep no pixels, for the headless benchmarks: the cost measured
// is the displays' own.
namespace bench {

class NullPainter : public Painter {
public:
    void setColor(const Color&) override {}
    void setLineWidth(float) override {}
    void setBlending(bool) override {}
    void setDepthTest(bool) override {}
    void clearDepthBuffer() override {}
    // The counter is never reset, so it keeps adding up over every frame drawn.
    void drawTexturedQuad(TextureHandle, const WorldRect&, double) override { ++quads; }
    void fillQuad(const WorldRect&, double) override {}
    void drawLineStrip(const std::vector<Point2d>&, double) override {}
    void drawSegments(const std::vector<Point2d>&, double) override {}
    void drawPoints(const std::vector<Point2d>&, double) override {}
    void drawShadedQuadStrip(const std::vector<Point2d>&, const std::vector<Color>&,
                             double) override {}
    long quads = 0;
};

// Keeps texture records, not texels: the cost measured is the display's own.
class NullCanvas : public Canvas {
public:
    void setClient(ModeManager* client) override { client_ = client; }
    // This dereferences the client without a check, so calling it before setClient or after
    // setClient(nullptr) is invalid.
    void render() override { client_->draw(this); }
    void setProjectionMode(DisplayMode) override {}
    void setYUp() override {}
    void setYDown() override {}
    void setDisplayProjection() override {}
    void setBackgroundColor(const Color&) override {}
    void clear() override {}
    bool findImageTexture(int layer, int id, TextureRecord& record) override {
        // Layer indexes caches_ without a bounds check; it must be below TextureLayer::Count.
        const auto found = caches_[layer].find(id);
        if (found == caches_[layer].end())
            return false;
        record = found->second;
        return true;
    }
    TextureHandle createImageTexture(int layer, int id, int width, int height,
                                     const float*) override {
        // Names start at 1 and are never reused, even after a record is deleted.
        const TextureHandle name = TextureHandle::ofTexture(++names_);
        // The size is recorded exactly as requested, and an existing record for the id is
        // replaced.
        caches_[layer][id] = TextureRecord{name, width, height, width, height};
        return name;
    }
    TextureHandle createByteImageTexture(int layer, int id, int width, int height,
                                         const std::uint8_t*) override {
        // Byte textures take the same record path as float ones; the texels are never read.
        return createImageTexture(layer, id, width, height, nullptr);
    }
    void deleteImageTexture(int layer, int id) override { caches_[layer].erase(id); }
    void clearImageTextures(int layer) override { caches_[layer].clear(); }
    int maxTextureSize() override { return 16384; }
    void drawLabel(const std::string&, float, float, float, float) override {}
    float labelHeight() override { return 0.01f; }
    // With identity projection, a pixel size passed to pixelSizeToWorld comes back unchanged.
    Point2d project(Point2d world) override { return world; }
    Point2d unproject(Point2d window) override { return window; }
    Point2d pixelSizeToWorld(double w, double h) override { return Point2d(w, h); }
    void setHandCursor() override {}
    void setArrowCursor() override {}
    void setStatusText(const std::string&, int) override {}
    Painter& painter() override { return painter_; }

    // This is public so that benchmarks can read the painter's quad count.
    NullPainter painter_;

private:
    ModeManager* client_ = nullptr;
    std::map<int, TextureRecord> caches_[TextureLayer::Count];
    int names_ = 0;
};

} // namespace bench
