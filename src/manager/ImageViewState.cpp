/*
 * Resets through the setters, so the revision grows only where a choice differed.
 */
#include "manager/ImageViewState.h"

void ImageViewState::startDataset() {
    setItemLayout(ItemLayout::All);
    setSampleImage(-1);
    setMarkedItem(-1);
    setRainfallTime(10.0f);
    setGlyphSize(GlyphSize::kDefault);
}
