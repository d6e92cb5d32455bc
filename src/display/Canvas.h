#pragma once

#include "basic/Color.h"
#include "basic/Point2d.h"
#include "basic/arr.h"
#include "display/DisplayMode.h"
#include "display/Texture.h"

#include <cstdint>
#include <string>

class ModeManager;
class Painter;

// The drawing surface of the displays, as the displays and the mode manager use it: the
// projection, clearing, the image-texture caches, labels, world and window conversion,
// cursors, status text and rendering. The OpenGL canvas implements it; every call makes its
// context current first. It also keeps the modifier keys of the last mouse press.
class Canvas {
public:
    // Key codes of the modifier keys.
    static constexpr int kShiftKey = 306;
    static constexpr int kControlKey = 308;

    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // The mode manager that draws this canvas and receives its input (not owned).
    virtual void setClient(ModeManager* client) = 0;
    // Clears, applies the view transform and lets the client draw, then shows the result.
    virtual void render() = 0;

    // The display id whose margins the display projection uses.
    virtual void setProjectionMode(DisplayMode displayMode) = 0;
    virtual void setYUp() = 0;
    virtual void setYDown() = 0;
    // The unit square with the margins of the projection mode, in the current y orientation.
    virtual void setDisplayProjection() = 0;
    virtual void setBackgroundColor(const Color& color) = 0;
    // Clears the colour buffer to the background colour.
    virtual void clear() = 0;

    // Image textures per TextureLayer. find leaves `record` as it was when the id has none.
    virtual bool findImageTexture(int layer, int id, TextureRecord& record) = 0;
    // Builds a texture of width x height RGBA float texels (row 0 first) and caches it under
    // the id, replacing an entry without deleting its texture; returns the handle by which the
    // painter draws it (a texture of its own, or a glyph in an atlas page that bin glyphs
    // share). A texture wider or taller than maxTextureSize() is not built and its texels are
    // not read (they may be null): the id caches no texture, which draws nothing, so that the
    // refused glyph is not made again on every frame.
    virtual TextureHandle createImageTexture(int layer, int id, int width, int height,
                                             const float* texels) = 0;
    // The same from texels of 8-bit channels (255 for 1), which the graphics library takes as
    // they are; bin glyphs are not made this way. A canvas may pack the VaR glyphs beyond the
    // first thousand or so into an atlas page, as the bin glyphs.
    virtual TextureHandle createByteImageTexture(int layer, int id, int width, int height,
                                                 const std::uint8_t* texels) = 0;
    // The largest texture width and height the canvas builds.
    virtual int maxTextureSize() = 0;
    virtual void deleteImageTexture(int layer, int id) = 0;
    virtual void clearImageTextures(int layer) = 0;

    // The text in white at the world point, rotated by `angle` degrees and scaled.
    virtual void drawLabel(const std::string& text, float x, float y, float angle, float scale) = 0;
    // The world height of one line of label text.
    virtual float labelHeight() = 0;
    // A label's text and scale as drawn to stay inside the window.
    struct FittedLabel {
        std::string text;
        float scale;
    };
    // The label at the world point and angle, shrunk down to a legible size and beyond that
    // shortened with an ellipsis, so that it stays inside the window; as given when its anchor
    // lies outside the window or the canvas cannot measure text.
    virtual FittedLabel fitLabel(const std::string& text, float /*x*/, float /*y*/, float /*angle*/,
                                 float scale) {
        return {text, scale};
    }

    // The window's size, and the extent of a label's upright box at scale 1, in the pixels of
    // window points; (0, 0) when the canvas cannot tell.
    virtual Point2d windowSize() { return Point2d(0.0, 0.0); }
    virtual Point2d labelSize(const std::string& /*text*/) { return Point2d(0.0, 0.0); }
    // The label as drawLabel draws it, with its anchor at the window point.
    virtual void drawLabelInWindow(const std::string& text, Point2d window, float angle,
                                   float scale) {
        const Point2d world = unproject(window);
        drawLabel(text, static_cast<float>(world.x), static_cast<float>(world.y), angle, scale);
    }

    // Window points count y from the bottom of the window.
    virtual Point2d project(Point2d world) = 0;
    virtual Point2d unproject(Point2d window) = 0;
    // The world extent of a pixel extent under the current transform.
    virtual Point2d pixelSizeToWorld(double width, double height) = 0;

    virtual void setHandCursor() = 0;
    virtual void setArrowCursor() = 0;
    virtual void setStatusText(const std::string& text, int field) = 0;

    virtual Painter& painter() = 0;

    // Overlay primitives: world units under the current projection and view transform, in the
    // current colour. The circle primitives take angles in degrees. Only the primitive display
    // draws with them; a canvas without them draws nothing.
    virtual void setColor(const Color& /*color*/) {}
    // Logical pixels, as the painter's; so are the sizes of points.
    virtual void setLineWidth(float /*pixels*/) {}
    // Blending with source alpha and one minus source alpha for the primitives.
    virtual void setBlending(bool /*on*/) {}
    virtual void drawLine(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) {}
    // A filled ring from radius - halfWidth to radius + halfWidth.
    virtual void drawRing(double /*x*/, double /*y*/, double /*radius*/, double /*halfWidth*/) {}
    virtual void drawArc(double /*x*/, double /*y*/, double /*radius*/, double /*startAngle*/,
                         double /*sweepAngle*/) {}
    virtual void drawSector(double /*x*/, double /*y*/, double /*innerRadius*/,
                            double /*outerRadius*/, double /*startAngle*/, double /*sweepAngle*/) {}
    virtual void drawPolyline(const arr<Point2d>& /*points*/) {}
    virtual void drawRectangle(double /*x*/, double /*y*/, double /*width*/, double /*height*/) {}
    virtual void drawRectangleCorners(double /*x1*/, double /*x2*/, double /*y1*/, double /*y2*/) {}
    virtual void fillRectangle(double /*x*/, double /*y*/, double /*width*/, double /*height*/) {}
    // A point of `size` pixels at (x + size / 2, y + size / 2).
    virtual void drawPoint(double /*x*/, double /*y*/, double /*size*/) {}
    virtual void drawPoints(const arr<Point2d>& /*points*/, double /*size*/) {}
    virtual void drawPolygon(const arr<Point2d>& /*points*/) {}
    virtual void fillPolygon(const arr<Point2d>& /*points*/) {}
    // Blended, from the red, green and blue of color1 at alpha1 on corners 1 and 0 to those of
    // color2 at alpha2 on corners 2 and 3; nothing unless there are exactly four corners.
    virtual void fillGradientQuad(const arr<Point2d>& /*corners*/, float /*alpha1*/,
                                  float /*alpha2*/, const Color& /*color1*/,
                                  const Color& /*color2*/) {}

    // The modifiers of a mouse press or double click.
    void recordModifiers(bool shift, bool control, bool alt) {
        shift_ = shift;
        control_ = control;
        alt_ = alt;
    }
    // Shift and control keys set and clear their flags; other keys change nothing.
    void keyDown(int keyCode) { setKey(keyCode, true); }
    void keyUp(int keyCode) { setKey(keyCode, false); }
    bool shiftDown() const { return shift_; }
    bool ctrlDown() const { return control_; }
    bool altDown() const { return alt_; }

private:
    void setKey(int keyCode, bool down) {
        if (keyCode == kShiftKey)
            shift_ = down;
        else if (keyCode == kControlKey)
            control_ = down;
    }

    bool shift_ = false;
    bool control_ = false;
    bool alt_ = false;
};
