#pragma once

#include "basic/GlyphSize.h"
#include "manager/RevisedState.h"
#include "manager/ViewModes.h"

// What the user chose for the image view, in one place: the image control frame writes and
// shows it, the data manager's item layouts and selections and the image display read it.
// Every setter that changes a value makes the revision grow. Items are held by their id in the
// open dataset; a new dataset starts the choices that name its items, its layout, its rainfall
// time and its thumbnail size from their defaults and keeps the threshold and the distortion.
class ImageViewState : public RevisedState {
public:
    // The choices that belong to the dataset go back to their defaults.
    void startDataset();

    ItemLayout itemLayout() const { return itemLayout_; }
    void setItemLayout(ItemLayout layout) { change(itemLayout_, layout); }
    // The sample item of item similarity and item rainfall; -1 for none.
    int sampleImage() const { return sampleImage_; }
    void setSampleImage(int id) { change(sampleImage_, id); }
    // The item whose thumbnail is framed apart; -1 for none.
    int markedItem() const { return markedItem_; }
    void setMarkedItem(int id) { change(markedItem_, id); }
    // The similarity threshold of the sample search.
    float threshold() const { return threshold_; }
    void setThreshold(float threshold) { change(threshold_, threshold); }
    float rainfallTime() const { return rainfallTime_; }
    void setRainfallTime(float time) { change(rainfallTime_, time); }
    // The thumbnails' half size and the enlargement of selected thumbnails.
    float glyphSize() const { return glyphSize_; }
    void setGlyphSize(float size) { change(glyphSize_, size); }
    float zoom() const { return zoom_; }
    void setZoom(float factor) { change(zoom_, factor); }

private:
    ItemLayout itemLayout_ = ItemLayout::All;
    int sampleImage_ = -1;
    int markedItem_ = -1;
    // Below every distance, as at the threshold slider's left end: the sample alone.
    float threshold_ = -0.001f;
    float rainfallTime_ = 10.0f;
    float glyphSize_ = GlyphSize::kDefault;
    float zoom_ = 2.0f;
};
