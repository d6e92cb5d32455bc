/*
 * A test painter that logs each Painter call as a PaintCall, stamping every entry with the current
 * colour, line width, blending and depth test taken from its own state fields. The setters change
 * that state first and then record through setting(), so an entry shows the value just set, and
 * each shape records the state it was drawn in. Shapes go through shape(), which adds points,
 * depth and texture. shapes() returns only the drawing entries, dropping the settings, and the
 * PrintTo functions describe an entry and a texture handle in test failure output.
 */
#include "support/RecordingPainter.h"

void PrintTo(const PaintCall& call, std::ostream* out) {
    *out << "PaintCall{kind " << static_cast<int>(call.kind) << ", colour (" << call.color.r << ", "
         << call.color.g << ", " << call.color.b << ", " << call.color.a << "), width "
         << call.lineWidth << ", texture ";
    // The handle is written through its own PrintTo below, as an atlas glyph slot, "none" or the
    // texture number.
    PrintTo(call.texture, out);
    *out << ", z " << call.z << ", points";
    for (const Point2d& p : call.points)
        *out << " (" << p.x << ", " << p.y << ")";
    *out << "}";
}

void PrintTo(const TextureHandle& texture, std::ostream* out) {
    // An atlas glyph is tested before an empty handle.
    if (texture.isAtlasGlyph())
        *out << "atlas glyph " << texture.atlasGlyph().slot;
    else if (texture.isNone())
        *out << "none";
    else
        *out << texture.texture();
}

PaintCall RecordingPainter::setting(PaintCall::Kind kind) const {
    PaintCall call;
    call.kind = kind;
    call.color = color_;
    call.lineWidth = lineWidth_;
    call.blending = blending_;
    call.depthTest = depthTest_;
    return call;
}

void RecordingPainter::setColor(const Color& color) {
    // State changes before setting() reads it, so this entry holds the new colour.
    color_ = color;
    calls_.push_back(setting(PaintCall::Kind::SetColor));
}

void RecordingPainter::setLineWidth(float pixels) {
    lineWidth_ = pixels;
    calls_.push_back(setting(PaintCall::Kind::SetLineWidth));
}

void RecordingPainter::setBlending(bool on) {
    blending_ = on;
    PaintCall call = setting(PaintCall::Kind::SetBlending);
    // on records the switch itself, besides the state copy made by setting().
    call.on = on;
    calls_.push_back(call);
}

void RecordingPainter::setDepthTest(bool on) {
    depthTest_ = on;
    PaintCall call = setting(PaintCall::Kind::SetDepthTest);
    call.on = on;
    calls_.push_back(call);
}

void RecordingPainter::clearDepthBuffer() {
    // Clearing changes none of the tracked state; the entry just marks where it happened.
    calls_.push_back(setting(PaintCall::Kind::ClearDepthBuffer));
}

void RecordingPainter::shape(PaintCall::Kind kind, std::vector<Point2d> points, double z,
                             TextureHandle texture) {
    PaintCall call = setting(kind);
    // points is taken by value, so it is moved in rather than copied again.
    call.points = std::move(points);
    call.z = z;
    call.texture = texture;
    calls_.push_back(std::move(call));
}

void RecordingPainter::drawTexturedQuad(TextureHandle texture, const WorldRect& rect, double z) {
    // A quad is stored as its two corners (x0, y0) and (x1, y1), not four vertices.
    shape(PaintCall::Kind::TexturedQuad, {{rect.x0, rect.y0}, {rect.x1, rect.y1}}, z, texture);
}

void RecordingPainter::fillQuad(const WorldRect& rect, double z) {
    shape(PaintCall::Kind::Quad, {{rect.x0, rect.y0}, {rect.x1, rect.y1}}, z);
}

void RecordingPainter::drawLineStrip(const std::vector<Point2d>& points, double z) {
    shape(PaintCall::Kind::LineStrip, points, z);
}

void RecordingPainter::drawSegments(const std::vector<Point2d>& endpoints, double z) {
    shape(PaintCall::Kind::Segments, endpoints, z);
}

void RecordingPainter::drawPoints(const std::vector<Point2d>& points, double z) {
    shape(PaintCall::Kind::Points, points, z);
}

void RecordingPainter::drawShadedQuadStrip(const std::vector<Point2d>& points,
                                           const std::vector<Color>& colors, double z) {
    shape(PaintCall::Kind::ShadedQuadStrip, points, z);
    // The per-vertex colours go onto the entry shape() has just appended.
    calls_.back().colors = colors;
}

std::vector<PaintCall> RecordingPainter::shapes() const {
    std::vector<PaintCall> result;
    for (const PaintCall& call : calls_) {
        // isShape counts every kind from TexturedQuad on, so the shape kinds must stay after the
        // settings in the enum.
        if (call.isShape())
            result.push_back(call);
    }
    return result;
}
