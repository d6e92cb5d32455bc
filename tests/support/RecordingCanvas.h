#pragma once

#include "display/Canvas.h"
#include "support/RecordingPainter.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// A canvas that records what the displays ask of it, in order, as short texts ("clear",
// "setYDown", "setProjectionMode 101", "createImageTexture 0 5 4x4", "drawLabel Weight",
// "render", ...), and keeps real texture caches. render() lets the client draw, as the OpenGL
// canvas does. World and window points are the same; a pixel is `worldPerPixel` world units.
class RecordingCanvas : public Canvas {
public:
    void setClient(ModeManager* client) override;
    void render() override;

    void setProjectionMode(int displayMode) override;
    void setYUp() override;
    void setYDown() override;
    void setDisplayProjection() override;
    void setBackgroundColor(const Color& color) override;
    void clear() override;

    bool findImageTexture(int layer, int id, TextureRecord& record) override;
    int createImageTexture(int layer, int id, int width, int height, const float* texels) override;
    void deleteImageTexture(int layer, int id) override;
    void clearImageTextures(int layer) override;

    void drawLabel(const std::string& text, float x, float y, float angle, float scale) override;
    float labelHeight() override { return 12 * worldPerPixel; }

    Point2d project(Point2d world) override { return world; }
    Point2d unproject(Point2d window) override { return window; }
    Point2d pixelSizeToWorld(double width, double height) override {
        return Point2d(width * worldPerPixel, height * worldPerPixel);
    }

    void setHandCursor() override;
    void setArrowCursor() override;
    void setStatusText(const std::string& text, int field) override;

    Painter& painter() override { return painter_; }
    RecordingPainter& recordingPainter() { return painter_; }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    ModeManager* client() const { return client_; }
    const Color& backgroundColor() const { return background_; }
    // The cached ids of a layer, and the texels a texture was made from.
    std::vector<int> textureIds(int layer) const;
    const std::vector<float>& texels(int textureName) const { return texels_.at(textureName); }

    double worldPerPixel = 0.001;

private:
    void record(std::string call) { calls_.push_back(std::move(call)); }

    ModeManager* client_ = nullptr;
    Color background_;
    std::vector<std::string> calls_;
    std::array<std::map<int, TextureRecord>, TextureLayer::Count> caches_;
    std::map<int, std::vector<float>> texels_;
    int lastTexture_ = 0;
    RecordingPainter painter_;
};
