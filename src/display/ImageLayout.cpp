#include "display/ImageLayout.h"

void ImageLayout::setMode(ItemLayout mode) {
    layoutMode_ = mode;
    setFilterActive(mode != ItemLayout::All && mode != ItemLayout::Rainfall);
    setReloadOnFilterChange(mode == ItemLayout::SelectedGrid || mode == ItemLayout::SelectedReMds);
}
