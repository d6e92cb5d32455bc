/*
 * A test canvas that, instead of drawing, appends a short text to a call log for each request,
 * keeps the last background and primitive colour, and holds real per-layer texture caches. The
 * texture calls share two stores: a map of id to TextureRecord for each layer, and a map from
 * texture number to the float texels it was built from, numbered by a counter. Drawing primitives
 * all pass through recordNumbers, which writes the name, the numbers and any points in a fixed
 * number format. render() is the one call that hands control back out, to the client given by
 * setClient.
 */
#include "support/RecordingCanvas.h"

#include "display/ModeManager.h"

#include <locale>
#include <sstream>

void RecordingCanvas::setClient(ModeManager* client) {
    client_ = client;
}

void RecordingCanvas::render() {
    // "render" is logged before the client draws, so everything the client asks for follows it in
    // the log; with no client set, only "render" is logged.
    record("render");
    if (client_)
        client_->draw(this);
}

void RecordingCanvas::setProjectionMode(DisplayMode displayMode) {
    // The mode is logged as the number DisplayModeId returns for it, not by name.
    record("setProjectionMode " + std::to_string(DisplayModeId(displayMode)));
}

void RecordingCanvas::setYUp() {
    record("setYUp");
}

void RecordingCanvas::setYDown() {
    record("setYDown");
}

void RecordingCanvas::setDisplayProjection() {
    record("setDisplayProjection");
}

void RecordingCanvas::setBackgroundColor(const Color& color) {
    // The colour is kept only for backgroundColor(); the log entry carries no numbers.
    background_ = color;
    record("setBackgroundColor");
}

void RecordingCanvas::clear() {
    record("clear");
}

bool RecordingCanvas::findImageTexture(int layer, int id, TextureRecord& record) {
    // std::array::at throws std::out_of_range for a layer outside 0 to TextureLayer::Count - 1,
    // which also holds for every other cache call.
    const auto& cache = caches_.at(layer);
    auto found = cache.find(id);
    if (found == cache.end())
        return false;
    // On a miss the caller's record is left as it was.
    record = found->second;
    return true;
}

TextureHandle RecordingCanvas::createImageTexture(int layer, int id, int width, int height,
                                                  const float* texels) {
    // An image wider or taller than textureLimit gets no texture: with the default limit of 16384,
    // a 20000x10 image gets an empty TextureHandle, yet its record is still cached and the call
    // still logged.
    const bool fits = width <= textureLimit && height <= textureLimit;
    // The pre-increment makes the first texture number 1; numbers are never reused, since deleting
    // a texture leaves the counter alone.
    const TextureHandle name = fits ? TextureHandle::ofTexture(++lastTexture_) : TextureHandle();
    // operator[] overwrites any record already cached under this id.
    caches_.at(layer)[id] = TextureRecord{name, width, height, width, height};
    if (fits)
        texels_[name.texture()].assign(texels, texels + static_cast<size_t>(width) * height * 4);
    record("createImageTexture " + std::to_string(layer) + " " + std::to_string(id) + " " +
           std::to_string(width) + "x" + std::to_string(height));
    return name;
}

TextureHandle RecordingCanvas::createByteImageTexture(int layer, int id, int width, int height,
                                                      const std::uint8_t* texels) {
    std::vector<float> channels;
    // Same size test as createImageTexture; an oversized image leaves channels empty, and since it
    // gets no texture its texels are never read.
    if (texels && width <= textureLimit && height <= textureLimit)
        for (size_t i = 0; i < static_cast<size_t>(width) * height * 4; ++i)
            channels.push_back(texels[i] / 255.0f);
    return createImageTexture(layer, id, width, height, texels ? channels.data() : nullptr);
}

void RecordingCanvas::deleteImageTexture(int layer, int id) {
    // Erasing an unknown id does nothing but is still logged; the texture's texels stay in
    // texels_, so texels() still answers for it.
    caches_.at(layer).erase(id);
    record("deleteImageTexture " + std::to_string(layer) + " " + std::to_string(id));
}

void RecordingCanvas::clearImageTextures(int layer) {
    caches_.at(layer).clear();
    record("clearImageTextures " + std::to_string(layer));
}

// Position, angle and scale are ignored; only the text is logged.
void RecordingCanvas::drawLabel(const std::string& text, float, float, float, float) {
    record("drawLabel " + text);
}

void RecordingCanvas::drawLabelInWindow(const std::string& text, Point2d anchor, float angle,
                                        float scale) {
    // The label is kept with its anchor, then the base Canvas version runs, so whatever it asks of
    // this canvas is recorded too.
    windowLabels.push_back({text, anchor});
    Canvas::drawLabelInWindow(text, anchor, angle, scale);
}

void RecordingCanvas::setHandCursor() {
    record("setHandCursor");
}

void RecordingCanvas::setArrowCursor() {
    record("setArrowCursor");
}

void RecordingCanvas::setStatusText(const std::string& text, int field) {
    record("setStatusText " + std::to_string(field) + " " + text);
}

std::vector<int> RecordingCanvas::textureIds(int layer) const {
    std::vector<int> ids;
    // std::map iterates by key, so the ids come back in ascending order.
    for (const auto& entry : caches_.at(layer))
        ids.push_back(entry.first);
    return ids;
}

void RecordingCanvas::recordNumbers(const std::string& name, std::initializer_list<double> numbers,
                                    const arr<Point2d>* points) {
    std::ostringstream text;
    // The classic locale fixes "." as the decimal point whatever the global locale, and the
    // default precision gives six significant digits: 0.1234567 prints as 0.123457.
    text.imbue(std::locale::classic());
    text << name;
    for (double number : numbers)
        text << ' ' << number;
    if (points) {
        // The bar is written whenever points are given, even if empty: an empty polyline logs
        // "drawPolyline |", and with no numbers the bar follows the name directly.
        text << " |";
        for (int i = 0; i < points->Len(); ++i)
            text << ' ' << (*points)[i].x << ' ' << (*points)[i].y;
    }
    record(text.str());
}

void RecordingCanvas::setColor(const Color& color) {
    // Kept for color(); the float channels are logged as doubles, e.g. "setColor 1 0.5 0.5 1".
    color_ = color;
    recordNumbers("setColor", {color.r, color.g, color.b, color.a});
}

void RecordingCanvas::setLineWidth(float pixels) {
    recordNumbers("setLineWidth", {pixels});
}

void RecordingCanvas::setBlending(bool on) {
    // The switch is logged as 1 or 0.
    recordNumbers("setBlending", {on ? 1.0 : 0.0});
}

void RecordingCanvas::drawLine(double x1, double y1, double x2, double y2) {
    recordNumbers("drawLine", {x1, y1, x2, y2});
}

void RecordingCanvas::drawRing(double x, double y, double radius, double halfWidth) {
    recordNumbers("drawRing", {x, y, radius, halfWidth});
}

void RecordingCanvas::drawArc(double x, double y, double radius, double startAngle,
                              double sweepAngle) {
    recordNumbers("drawArc", {x, y, radius, startAngle, sweepAngle});
}

void RecordingCanvas::drawSector(double x, double y, double innerRadius, double outerRadius,
                                 double startAngle, double sweepAngle) {
    recordNumbers("drawSector", {x, y, innerRadius, outerRadius, startAngle, sweepAngle});
}

void RecordingCanvas::drawPolyline(const arr<Point2d>& points) {
    recordNumbers("drawPolyline", {}, &points);
}

void RecordingCanvas::drawRectangle(double x, double y, double width, double height) {
    recordNumbers("drawRectangle", {x, y, width, height});
}

void RecordingCanvas::drawRectangleCorners(double x1, double x2, double y1, double y2) {
    // The numbers keep the parameter order x1 x2 y1 y2, not two corner pairs.
    recordNumbers("drawRectangleCorners", {x1, x2, y1, y2});
}

void RecordingCanvas::fillRectangle(double x, double y, double width, double height) {
    recordNumbers("fillRectangle", {x, y, width, height});
}

void RecordingCanvas::drawPoint(double x, double y, double size) {
    recordNumbers("drawPoint", {x, y, size});
}

void RecordingCanvas::drawPoints(const arr<Point2d>& points, double size) {
    // The size comes before the bar and the points after it: "drawPoints 3 | 0.5 0.5".
    recordNumbers("drawPoints", {size}, &points);
}

void RecordingCanvas::drawPolygon(const arr<Point2d>& points) {
    recordNumbers("drawPolygon", {}, &points);
}

void RecordingCanvas::fillPolygon(const arr<Point2d>& points) {
    recordNumbers("fillPolygon", {}, &points);
}

void RecordingCanvas::fillGradientQuad(const arr<Point2d>& corners, float alpha1, float alpha2,
                                       const Color& color1, const Color& color2) {
    // The two alphas come first, then the red, green and blue of each colour without their own
    // alpha, then the corners after the bar.
    recordNumbers("fillGradientQuad",
                  {alpha1, alpha2, color1.r, color1.g, color1.b, color2.r, color2.g, color2.b},
                  &corners);
}
