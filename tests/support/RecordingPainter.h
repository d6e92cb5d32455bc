#pragma once

#include "display/Painter.h"

#include <ostream>
#include <vector>

// One call that reached the painter. Shapes carry the state they were drawn in.
struct PaintCall {
    enum class Kind {
        SetColor,
        SetLineWidth,
        SetBlending,
        SetDepthTest,
        ClearDepthBuffer,
        TexturedQuad,
        Quad,
        LineStrip,
        Segments,
        Points,
        ShadedQuadStrip,
    };
    Kind kind = Kind::SetColor;
    Color color;                              // the colour set, or the shape's colour
    float lineWidth = 1;                      // the width set, or the shape's line width
    bool on = false;                          // the switch set
    bool blending = false, depthTest = false; // the shape's state
    TextureHandle texture;
    std::vector<Point2d> points; // a quad's corners (x0, y0) and (x1, y1), or the vertices
    std::vector<Color> colors;   // a shaded shape's colour per vertex
    double z = 0.0;

    bool isShape() const { return kind >= Kind::TexturedQuad; }
};
void PrintTo(const PaintCall& call, std::ostream* out);
void PrintTo(const TextureHandle& texture, std::ostream* out);

// Records what a display draws:
//
//   auto shapes = canvas.recordingPainter().shapes();
//   EXPECT_EQ(shapes[0].kind, PaintCall::Kind::TexturedQuad);
//   EXPECT_EQ(shapes[0].texture, TextureHandle::ofTexture(5));
//   EXPECT_EQ(shapes[1].kind, PaintCall::Kind::LineStrip);  // its frame, in shapes[1].color
class RecordingPainter : public Painter {
public:
    void setColor(const Color& color) override;
    void setLineWidth(float pixels) override;
    void setBlending(bool on) override;
    void setDepthTest(bool on) override;
    void clearDepthBuffer() override;
    void drawTexturedQuad(TextureHandle texture, const WorldRect& rect, double z) override;
    void fillQuad(const WorldRect& rect, double z) override;
    void drawLineStrip(const std::vector<Point2d>& points, double z) override;
    void drawSegments(const std::vector<Point2d>& endpoints, double z) override;
    void drawPoints(const std::vector<Point2d>& points, double z) override;
    void drawShadedQuadStrip(const std::vector<Point2d>& points, const std::vector<Color>& colors,
                             double z) override;

    const std::vector<PaintCall>& calls() const { return calls_; }
    std::vector<PaintCall> shapes() const;
    void clearCalls() { calls_.clear(); }

private:
    PaintCall setting(PaintCall::Kind kind) const;
    void shape(PaintCall::Kind kind, std::vector<Point2d> points, double z,
               TextureHandle texture = TextureHandle());

    std::vector<PaintCall> calls_;
    Color color_;
    float lineWidth_ = 1.0f;
    bool blending_ = false;
    bool depthTest_ = false;
};
