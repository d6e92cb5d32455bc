/*
 * Copies an image view's sizes and sample image into the inherited glyph layout whenever the
 * view's revision moves; positions reload only when the item layout changes.
 */
#include "display/ImageLayout.h"

void ImageLayout::follow(const ImageViewState& view) {
    // Both optionals start empty, so the first call never returns early.
    if (view_ == &view && followedRevision_ == view.revision())
        return;
    view_ = &view;
    followedRevision_ = view.revision();
    // The sample image is framed apart and in front.
    followSizesAndFramedItem(view.glyphSize(), view.zoom(), view.sampleImage());
    const ItemLayout mode = view.itemLayout();
    if (followedLayout_ == mode)
        return;
    followedLayout_ = mode;
    switchLayoutMode(mode != ItemLayout::All && mode != ItemLayout::Rainfall,
                     mode == ItemLayout::SelectedGrid || mode == ItemLayout::SelectedReMds);
}
