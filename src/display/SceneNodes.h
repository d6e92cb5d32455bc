#pragma once

#include "basic/Color.h"

#include <string>
#include <vector>

class Display;

// A drawable node. A layer's builder makes one node and refills it for every element of the
// layer's source; accept() hands it to the display's drawing operation for its kind.
class SceneNode {
public:
    SceneNode() = default;
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;
    virtual ~SceneNode() = default;

    virtual void accept(Display&) {}
};

// One item row (a polyline, a thumbnail).
class ItemNode : public SceneNode {
public:
    void accept(Display& display) override;
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }

private:
    Color color_;
};

// A dimension glyph.
class GlyphNodeBase : public SceneNode {
public:
    void accept(Display& display) override;
};

// A dimension's class-histogram glyph.
class HistogramGlyphNodeBase : public SceneNode {
public:
    void accept(Display& display) override;
};

// A bin glyph.
class BinGlyphNodeBase : public SceneNode {
public:
    void accept(Display& display) override;
};

// A whole layout: axes, a grid, the placement of glyphs. It carries one flag per index.
class StructureNode : public SceneNode {
public:
    void accept(Display& display) override;
    // For n > 0: n indices, every flag 1; otherwise nothing changes.
    virtual void setCount(int n);
    int count() const { return count_; }
    unsigned char flag(int i) const { return flags_[i]; }
    void setFlag(int i, unsigned char value) { flags_[i] = value; }

private:
    int count_ = 0;
    std::vector<unsigned char> flags_;
};

// A line segment (a tick mark).
class SegmentNode : public SceneNode {
public:
    void accept(Display& display) override;
    float x1() const { return x1_; }
    float y1() const { return y1_; }
    float x2() const { return x2_; }
    float y2() const { return y2_; }
    void setX1(float v) { x1_ = v; }
    void setY1(float v) { y1_ = v; }
    void setX2(float v) { x2_ = v; }
    void setY2(float v) { y2_ = v; }
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }

private:
    float x1_ = 0.0f, y1_ = 0.0f, x2_ = 0.0f, y2_ = 0.0f;
    Color color_;
};

// A text at a world point; drawn only while visible.
class LabelNode : public SceneNode {
public:
    void accept(Display& display) override;
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    float x() const { return x_; }
    float y() const { return y_; }
    float z() const { return z_; }
    void setX(float v) { x_ = v; }
    void setY(float v) { y_ = v; }
    void setZ(float v) { z_ = v; }
    // Degrees.
    float angle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

private:
    std::string text_;
    float x_ = 0.0f, y_ = 0.0f, z_ = 0.0f;
    float angle_ = 0.0f;
    float scale_ = 1.0f;
    bool visible_ = true;
};
