/*
 * Setters that go through change() or compare field by field, so the revision grows only when a
 * value really changes; setDimensionLayout also derives the label angle from the old and the new
 * layout.
 */
#include "manager/VarViewState.h"

void VarViewState::startDataset() {
    setDimensionLayout(DimensionLayout::All);
    setSampleDimension(-1);
    setRainfallDimension(-1);
    setGlyphSize(GlyphSize::kDefault);
}

void VarViewState::setDimensionLayout(DimensionLayout layout) {
    if (layout == dimensionLayout_)
        return;
    // Example: from Treemap to Selected the angle stays -20; from Treemap to All it goes back to
    // 0.
    const bool tilted =
        layout == DimensionLayout::Treemap ||
        (dimensionLayout_ == DimensionLayout::Treemap && layout == DimensionLayout::Selected);
    labelAngle_ = tilted ? -20.0f : 0.0f;
    dimensionLayout_ = layout;
    markChanged();
}

void VarViewState::setGlyphStyle(VarGlyphStyle style) {
    change(glyphStyle_, style);
    if (style != VarGlyphStyle::Scatterplot && style != VarGlyphStyle::Histogram)
        pixelGlyphStyle_ = style;
}

void VarViewState::setMaskColor(const Color& color) {
    const Color& now = maskColor_;
    if (now.r == color.r && now.g == color.g && now.b == color.b && now.a == color.a)
        return;
    maskColor_ = color;
    markChanged();
}
