/*
 * Ties the VaR glyph layout to a VarViewState. follow() copies the view's sizes and framed sample
 * dimension whenever the view's revision changes, and it switches the layout mode only when the
 * dimension layout itself changes. The other getters read the followed view directly. Histogram
 * item names are kept per dimension id in a map that the layout owns.
 */
#include "display/VarLayout.h"

#include "display/VarGlyphStyle.h"

VarLayout::VarLayout(RandomSource random) : GlyphLayout(std::move(random)) {}

void VarLayout::follow(const VarViewState& view) {
    // Skips all work only when the same view object is followed again at the same revision. A
    // different view object is always taken, even at an equal revision.
    if (view_ == &view && followedRevision_ == view.revision())
        return;
    view_ = &view;
    followedRevision_ = view.revision();
    // The sample dimension is framed apart and in front, except in manual selection, where
    // there is none.
    followSizesAndFramedItem(
        view.glyphSize(), view.zoom(),
        view.selectionMode() == SelectionMode::Manual ? -1 : view.sampleDimension());
    const DimensionLayout mode = view.dimensionLayout();
    // A revision change that leaves the dimension layout as it was stops here, so a size or zoom
    // change alone never switches the layout mode.
    if (followedLayout_ == mode)
        return;
    followedLayout_ = mode;
    // For Treemap the first argument is false and the second true; for SelectedReMds both are
    // true; for All both are false.
    switchLayoutMode(mode != DimensionLayout::All && mode != DimensionLayout::Treemap,
                     mode == DimensionLayout::Treemap || mode == DimensionLayout::SelectedReMds);
}

PixelStyle VarLayout::pixelLayout() const {
    // Spiral is the value handed to PixelStyleOf before it reads the view's glyph style.
    PixelStyle pixels = PixelStyle::Spiral;
    PixelStyleOf(view_->pixelGlyphStyle(), pixels);
    return pixels;
}

void VarLayout::setHistogramNames(ItemLabelMap names, int dimensionId) {
    histogramNames_[dimensionId] = std::move(names);
}

const ItemLabelMap* VarLayout::histogramNames(int dimensionId) const {
    const auto found = histogramNames_.find(dimensionId);
    return found == histogramNames_.end() ? nullptr : &found->second;
}
