#pragma once

#include "display/Canvas.h"
#include "interface/grcanvas/GlPainter.h"
#include "interface/grcanvas/GlyphAtlas.h"
#include "interface/grcanvas/TextRaster.h"
#include "interface/grcanvas/ViewTransform.h"

#include <wx/glcanvas.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class wxFrame;
class GLUquadric;

// The drawing surface of the displays: an OpenGL window with an RGBA, double-buffered context
// with a 24-bit depth buffer, made when the window is first shown on screen. It renders by
// letting its client, the mode manager, draw it under the view transform (zoom and pan set by
// its frame); turns mouse presses, releases, double clicks and motion into world points for the
// client; and keeps the image-texture caches and the label texts' textures of its context.
// Every call that draws first makes the context current and does nothing before it exists.
// On a scaled desktop the framebuffer has the content scale factor times as many pixels as the
// window's logical size: the viewport, the snapshot and the window points of project() count
// framebuffer pixels, while the projection's margins, mouse positions and the pixel sizes of
// pixelSizeToWorld() and the labels count logical ones.
class GlCanvas : public wxGLCanvas, public Canvas {
public:
    GlCanvas(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "GLCanvas");
    ~GlCanvas() override;

    // The toolkit's OpenGL binding here is GLX: this asks it for its X11 backend (GDK_BACKEND)
    // unless the user chose one. Call before the toolkit starts.
    static void preferX11Backend();
    // Why no canvas can draw on the toolkit's display, as one sentence; empty when its OpenGL
    // visual is there. Call once the toolkit has started.
    static std::string displayProblem();

    void setClient(ModeManager* client) override { client_ = client; }
    ModeManager* client() const { return client_; }
    // The frame whose status bar shows the canvas's status texts (not owned).
    void setParentFrame(wxFrame* frame) { parentFrame_ = frame; }

    // Clears, applies the view transform and lets the client draw; the frame is shown only
    // when there is a client. Nothing while a frame is being drawn.
    void render() override;
    // The frame as render() draws it, read back before it is shown; top row first. Empty
    // before the context exists and while a frame is being drawn.
    wxImage snapshot();
    // The snapshot as a BMP file, written whole or not at all; false, with the reason (the
    // system's, such as a full disk or a folder that cannot be written), when it could not be
    // made or written.
    bool saveImage(const std::string& path, std::string& reason);

    double xZoom() const { return view_.xZoom; }
    double yZoom() const { return view_.yZoom; }
    double xPan() const { return view_.xPan; }
    double yPan() const { return view_.yPan; }
    void setXZoom(float zoom) { view_.xZoom = zoom; }
    void setYZoom(float zoom) { view_.yZoom = zoom; }
    void setXPan(float pan) { view_.xPan = pan; }
    void setYPan(float pan) { view_.yPan = pan; }
    // Model-view := scale by the zoom, then translate by the pan (and 1 in z).
    void applyViewTransform();

    void setProjectionMode(DisplayMode displayMode) override { projectionMode_ = displayMode; }
    void setYUp() override { yUp_ = true; }
    void setYDown() override { yUp_ = false; }
    void setDisplayProjection() override;
    // Window pixels, (0, 0) at the lower left with y up, at the upper left with y down.
    void setPixelProjection();
    void setBackgroundColor(const Color& color) override { background_ = color; }
    void clear() override;

    bool findImageTexture(int layer, int id, TextureRecord& record) override;
    TextureHandle createImageTexture(int layer, int id, int width, int height,
                                     const float* texels) override;
    TextureHandle createByteImageTexture(int layer, int id, int width, int height,
                                         const std::uint8_t* texels) override;
    void deleteImageTexture(int layer, int id) override;
    void clearImageTextures(int layer) override;
    // GL_MAX_TEXTURE_SIZE of the context, queried once when it is made; 0 without a context.
    int maxTextureSize() override;

    void drawLabel(const std::string& text, float x, float y, float angle, float scale) override;
    float labelHeight() override;
    FittedLabel fitLabel(const std::string& text, float x, float y, float angle,
                         float scale) override;
    // In framebuffer pixels, as project gives window points.
    Point2d windowSize() override;
    // Measured without a texture, so that labels placed but never drawn cost none.
    Point2d labelSize(const std::string& text) override;
    void drawLabelInWindow(const std::string& text, Point2d window, float angle,
                           float scale) override;
    // The cached texture of a label text, rasterized on first use with the background colour of
    // that moment.
    TextureRecord textTexture(const std::string& text);
    // The texture's content with its lower-left corner at the window point (y from the bottom),
    // rotated by `angle` degrees about that point and scaled, its texels counted as logical
    // pixels; the display projection follows.
    void drawTextureInPixels(const TextureRecord& texture, int x, int y, float angle, float scale);
    void clearTextTextures();

    Point2d project(Point2d world) override;
    Point2d unproject(Point2d window) override;
    Point2d pixelSizeToWorld(double width, double height) override;
    // The world point under a window point (logical, y from the top), inverting exactly the
    // display projection of the last frame under the current zoom and pan.
    Point2d windowToWorld(wxPoint window) const;
    // The framebuffer's size: the client size times the content scale factor.
    wxSize framebufferSize() const;

    void setHandCursor() override;
    void setArrowCursor() override;
    void setStatusText(const std::string& text, int field) override;

    Painter& painter() override { return painter_; }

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
    // In overlay mode the primitives combine with the frame by exclusive or, so drawing the
    // same primitive twice restores what was there.
    void setOverlayMode(bool on) { overlay_ = on; }

    // True once the OpenGL context exists.
    bool hasContext() const { return context_ != nullptr; }
    // The depth buffer's bits, known once the context exists.
    int depthBits() const { return depthBits_; }

private:
    // Makes the context current, creating it once the window is on screen.
    bool makeCurrent();
    void checkDepthBuffer();
    void drawFrame();
    void present();
    // Every primitive runs between the two; begin is false when there is no context.
    bool beginPrimitive();
    void endPrimitive();
    // A quadric of the style and normals, drawn with its centre at (x, y).
    void drawQuadric(double x, double y, unsigned drawStyle, unsigned normals,
                     const std::function<void(GLUquadric*)>& draw);
    void drawPrimitiveVertices(unsigned mode, const arr<Point2d>& points);
    double largerZoom() const;
    // The largest scale up to `scale` at which the label stays inside the window; `scale`
    // when its anchor lies outside.
    float labelScaleToFit(const std::string& text, Point2d anchor, float angle, float scale);

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event) { mouseDown(event, 0); }
    void OnLeftUp(wxMouseEvent& event) { mouseUp(event, 0); }
    void OnLeftDClick(wxMouseEvent& event) { mouseDoubleClick(event, 0); }
    void OnMiddleDown(wxMouseEvent& event) { mouseDown(event, 1); }
    void OnMiddleUp(wxMouseEvent& event) { mouseUp(event, 1); }
    void OnMiddleDClick(wxMouseEvent& event) { mouseDoubleClick(event, 1); }
    void OnRightDown(wxMouseEvent& event) { mouseDown(event, 2); }
    void OnRightUp(wxMouseEvent& event) { mouseUp(event, 2); }
    void OnRightDClick(wxMouseEvent& event) { mouseDoubleClick(event, 2); }
    void OnMotion(wxMouseEvent& event);
    // Presses and double clicks record the modifier keys first; releases do not.
    void mouseDown(wxMouseEvent& event, int button);
    void mouseUp(wxMouseEvent& event, int button);
    void mouseDoubleClick(wxMouseEvent& event, int button);

    // Caches what `build` makes for the layer's id, or no texture when the size is beyond the
    // limit (build is not called then).
    TextureHandle cacheImageTexture(int layer, int id, int width, int height,
                                    const std::function<TextureHandle()>& build);
    // True when a thumbnail of the size goes into the glyph atlas.
    bool thumbnailFitsAtlas(int width, int height);
    using TextureCache = std::unordered_map<int, TextureRecord>;

    ModeManager* client_ = nullptr;
    wxFrame* parentFrame_ = nullptr;
    std::unique_ptr<wxGLContext> context_;
    int depthBits_ = 0;
    int maxTextureSize_ = 0;
    ViewTransform view_;
    bool yUp_ = false;
    DisplayMode projectionMode_;
    DisplayProjection lastProjection_;
    Color background_;
    Color color_{1.0f, 0.5f, 0.5f, 1.0f}; // of the primitives
    bool blend_ = false;
    bool overlay_ = false;
    std::array<TextureCache, TextureLayer::Count> imageTextures_;
    // The bin glyphs and the image thumbnails, which come by the ten thousand and draw in one
    // batch, and the VaR glyphs of a file of very many dimensions.
    GlyphAtlas glyphAtlas_;
    // The sizes of the thumbnails that the atlas has pages for.
    std::vector<std::pair<int, int>> atlasThumbnailSizes_;
    std::unordered_map<std::string, TextureRecord> textTextures_;
    // The extents of label texts measured without a texture.
    std::unordered_map<std::string, Point2d> textExtents_;
    LabelTextMeasure labelMeasure_;
    GlPainter painter_{glyphAtlas_};
    bool rendering_ = false; // a frame is under way

    wxDECLARE_EVENT_TABLE();
};
