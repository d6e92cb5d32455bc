#pragma once

#include "basic/Color.h"
#include "basic/LayoutMaps.h"
#include "display/GlyphLayout.h"
#include "display/PixelArrangement.h"
#include "manager/ViewModes.h"

#include <map>

// The placement and presentation state of the VaR display: the glyph layout of its dimension
// glyphs plus the pixel style of the pixel glyphs, the mask glyph's colour and transparency,
// the rotation of the dimension labels and, per dimension, the names of the items behind its
// class histogram.
class VarLayout : public GlyphLayout {
public:
    explicit VarLayout(RandomSource random = nullptr);

    // The data manager's dimension layout: tilts the labels in the treemap (and when going from
    // it to the selected ones), and keeps only the filtered dimensions while a layout of the
    // selected ones is on. The same layout changes nothing.
    void setMode(DimensionLayout mode);
    DimensionLayout layoutMode() const { return layoutMode_; }

    void setPixelLayout(PixelStyle style) { pixelLayout_ = style; }
    PixelStyle pixelLayout() const { return pixelLayout_; }
    void setMaskColor(float r, float g, float b, float a) { maskColor_ = Color(r, g, b, a); }
    const Color& maskColor() const { return maskColor_; }
    void setMaskTransparency(float alpha) { maskTransparency_ = alpha; }
    float maskTransparency() const { return maskTransparency_; }
    // Degrees.
    float labelAngle() const { return labelAngle_; }

    // Keeps its own copy of the names, replacing the dimension's earlier ones.
    void setHistogramNames(ItemLabelMap names, int dimensionId);
    // Null when none were stored for the dimension.
    const ItemLabelMap* histogramNames(int dimensionId) const;
    void clearHistogramNames() { histogramNames_.clear(); }

private:
    DimensionLayout layoutMode_ = DimensionLayout::All;
    PixelStyle pixelLayout_ = PixelStyle::Spiral;
    float maskTransparency_ = 1.0f;
    Color maskColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float labelAngle_ = 0.0f;
    std::map<int, ItemLabelMap> histogramNames_;
};
