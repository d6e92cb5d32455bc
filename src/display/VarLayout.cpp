#include "display/VarLayout.h"

VarLayout::VarLayout(RandomSource random) : GlyphLayout(std::move(random)) {}

void VarLayout::setMode(int mode) {
    if (mode == layoutMode())
        return;
    const bool tilted = mode == Treemap || (layoutMode() == Treemap && mode == SelectedOnly);
    labelAngle_ = tilted ? -20.0f : 0.0f;
    setLayoutMode(mode);
    setFilterActive(mode != DisplayAll && mode != Treemap);
}

void VarLayout::setHistogramNames(ItemLabelMap names, int dimensionId) {
    histogramNames_[dimensionId] = std::move(names);
}

const ItemLabelMap* VarLayout::histogramNames(int dimensionId) const {
    const auto found = histogramNames_.find(dimensionId);
    return found == histogramNames_.end() ? nullptr : &found->second;
}
