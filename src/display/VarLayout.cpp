#include "display/VarLayout.h"

VarLayout::VarLayout(RandomSource random) : GlyphLayout(std::move(random)) {}

void VarLayout::setMode(DimensionLayout mode) {
    if (mode == layoutMode_)
        return;
    const bool tilted =
        mode == DimensionLayout::Treemap ||
        (layoutMode_ == DimensionLayout::Treemap && mode == DimensionLayout::Selected);
    labelAngle_ = tilted ? -20.0f : 0.0f;
    layoutMode_ = mode;
    setFilterActive(mode != DimensionLayout::All && mode != DimensionLayout::Treemap);
    setReloadOnFilterChange(mode == DimensionLayout::Treemap ||
                            mode == DimensionLayout::SelectedReMds);
}

void VarLayout::setHistogramNames(ItemLabelMap names, int dimensionId) {
    histogramNames_[dimensionId] = std::move(names);
}

const ItemLabelMap* VarLayout::histogramNames(int dimensionId) const {
    const auto found = histogramNames_.find(dimensionId);
    return found == histogramNames_.end() ? nullptr : &found->second;
}
