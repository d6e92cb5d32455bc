#include "display/VarLayout.h"

#include "display/VarGlyphStyle.h"

VarLayout::VarLayout(RandomSource random) : GlyphLayout(std::move(random)) {}

void VarLayout::follow(const VarViewState& view) {
    if (view_ == &view && followedRevision_ == view.revision())
        return;
    view_ = &view;
    followedRevision_ = view.revision();
    setSize(view.glyphSize());
    setZoom(view.zoom());
    // The sample dimension is framed apart and in front, except in manual selection, where
    // there is none.
    const int second = view.selectionMode() == SelectionMode::Manual ? -1 : view.sampleDimension();
    if (second != secondItem()) {
        raise(second);
        setSecondItem(second);
    }
    const DimensionLayout mode = view.dimensionLayout();
    if (followedLayout_ == mode)
        return;
    followedLayout_ = mode;
    requestReload();
    setFilterActive(mode != DimensionLayout::All && mode != DimensionLayout::Treemap);
    setReloadOnFilterChange(mode == DimensionLayout::Treemap ||
                            mode == DimensionLayout::SelectedReMds);
}

PixelStyle VarLayout::pixelLayout() const {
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
