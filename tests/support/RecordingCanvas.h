#pragma once

#include "display/Canvas.h"
#include "support/RecordingPainter.h"

#include <array>
#include <cstdint>
#include <initializer_list>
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

    void setProjectionMode(DisplayMode displayMode) override;
    void setYUp() override;
    void setYDown() override;
    void setDisplayProjection() override;
    void setBackgroundColor(const Color& color) override;
    void clear() override;

    bool findImageTexture(int layer, int id, TextureRecord& record) override;
    TextureHandle createImageTexture(int layer, int id, int width, int height,
                                     const float* texels) override;
    // Recorded as createImageTexture; its texels are kept as floats of 0 to 1.
    TextureHandle createByteImageTexture(int layer, int id, int width, int height,
                                         const std::uint8_t* texels) override;
    void deleteImageTexture(int layer, int id) override;
    void clearImageTextures(int layer) override;
    int maxTextureSize() override { return textureLimit; }

    void drawLabel(const std::string& text, float x, float y, float angle, float scale) override;
    float labelHeight() override { return 12 * worldPerPixel; }
    // The window size and each label's size as set below (none by default); the labels drawn
    // at window points are kept with their anchors, until clearCalls.
    Point2d windowSize() override { return window; }
    Point2d labelSize(const std::string& text) override {
        return Point2d(labelCharWidth * static_cast<double>(text.size()), labelLineHeight);
    }
    void drawLabelInWindow(const std::string& text, Point2d anchor, float angle,
                           float scale) override;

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

    // The primitives record their name and numbers (points as x y pairs) in the "C" locale
    // with six significant digits: "drawLine 0.1 0.2 0.3 0.4", "drawPoints 3 | 0.5 0.5".
    void setColor(const Color& color) override;
    void setLineWidth(float pixels) override;
    void setBlending(bool on) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRing(double x, double y, double radius, double halfWidth) override;
    void drawArc(double x, double y, double radius, double startAngle, double sweepAngle) override;
    void drawSector(double x, double y, double innerRadius, double outerRadius, double startAngle,
                    double sweepAngle) override;
    void drawPolyline(const arr<Point2d>& points) override;
    void drawRectangle(double x, double y, double width, double height) override;
    void drawRectangleCorners(double x1, double x2, double y1, double y2) override;
    void fillRectangle(double x, double y, double width, double height) override;
    void drawPoint(double x, double y, double size) override;
    void drawPoints(const arr<Point2d>& points, double size) override;
    void drawPolygon(const arr<Point2d>& points) override;
    void fillPolygon(const arr<Point2d>& points) override;
    void fillGradientQuad(const arr<Point2d>& corners, float alpha1, float alpha2,
                          const Color& color1, const Color& color2) override;
    // The colour of the primitives.
    const Color& color() const { return color_; }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() {
        calls_.clear();
        windowLabels.clear();
    }
    ModeManager* client() const { return client_; }
    const Color& backgroundColor() const { return background_; }
    // The cached ids of a layer, and the texels a texture was made from.
    std::vector<int> textureIds(int layer) const;
    const std::vector<float>& texels(TextureHandle texture) const {
        return texels_.at(texture.texture());
    }

    double worldPerPixel = 0.001;
    Point2d window{0.0, 0.0};
    double labelCharWidth = 0.0, labelLineHeight = 0.0;
    struct WindowLabel {
        std::string text;
        Point2d anchor;
    };
    std::vector<WindowLabel> windowLabels;
    int textureLimit = 16384;

private:
    void record(std::string call) { calls_.push_back(std::move(call)); }
    void recordNumbers(const std::string& name, std::initializer_list<double> numbers,
                       const arr<Point2d>* points = nullptr);

    ModeManager* client_ = nullptr;
    Color background_;
    Color color_{1.0f, 0.5f, 0.5f, 1.0f};
    std::vector<std::string> calls_;
    std::array<std::map<int, TextureRecord>, TextureLayer::Count> caches_;
    std::map<unsigned, std::vector<float>> texels_;
    unsigned lastTexture_ = 0;
    RecordingPainter painter_;
};
