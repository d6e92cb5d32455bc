#include "display/ImageLayout.h"

void ImageLayout::follow(const ImageViewState& view) {
    if (view_ == &view && followedRevision_ == view.revision())
        return;
    view_ = &view;
    followedRevision_ = view.revision();
    setSize(view.glyphSize());
    setZoom(view.zoom());
    // The sample image is framed apart and in front.
    if (view.sampleImage() != secondItem()) {
        raise(view.sampleImage());
        setSecondItem(view.sampleImage());
    }
    const ItemLayout mode = view.itemLayout();
    if (followedLayout_ == mode)
        return;
    followedLayout_ = mode;
    requestReload();
    setFilterActive(mode != ItemLayout::All && mode != ItemLayout::Rainfall);
    setReloadOnFilterChange(mode == ItemLayout::SelectedGrid || mode == ItemLayout::SelectedReMds);
}
