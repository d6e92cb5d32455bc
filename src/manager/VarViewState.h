#pragma once

#include "basic/Color.h"
#include "basic/GlyphSize.h"
#include "manager/RevisedState.h"
#include "manager/ViewModes.h"

// Which of the two distinct selections picks the next dimension.
enum class DistinctBy {
    NeighbourCount, // the candidate with the most neighbours within the threshold
    TotalDistance,  // the candidate farthest from all dimensions together
};

// What the user chose for the VaR view, in one place: the VaR control frame writes and shows
// it, the data manager's dimension layouts and selections and the VaR display read it. Every
// setter that changes a value makes the revision grow, so that whoever built something from
// the choices can tell whether they still hold. Dimensions are held by their id in the open
// dataset; a new dataset starts the choices that name its dimensions, its layout and its glyph
// size from their defaults and keeps the ones that name nothing in a dataset (glyph style,
// label mode, colours, selection mode, threshold, distortion, rainfall time).
class VarViewState : public RevisedState {
public:
    // The choices that belong to the dataset go back to their defaults.
    void startDataset();

    DimensionLayout dimensionLayout() const { return dimensionLayout_; }
    // Tilts the labels in the treemap and when going from it to the selected ones.
    void setDimensionLayout(DimensionLayout layout);
    // Degrees.
    float labelAngle() const { return labelAngle_; }
    LabelMode labelMode() const { return labelMode_; }
    void setLabelMode(LabelMode mode) { change(labelMode_, mode); }
    VarGlyphStyle glyphStyle() const { return glyphStyle_; }
    void setGlyphStyle(VarGlyphStyle style);
    // The pixel style chosen last: the plotted and histogram styles keep the pixel glyphs'
    // arrangement for when a pixel style comes back.
    VarGlyphStyle pixelGlyphStyle() const { return pixelGlyphStyle_; }

    SelectionMode selectionMode() const { return selectionMode_; }
    void setSelectionMode(SelectionMode mode) { change(selectionMode_, mode); }
    DistinctBy distinctBy() const { return distinctBy_; }
    void setDistinctBy(DistinctBy by) { change(distinctBy_, by); }
    // -1 for none.
    int sampleDimension() const { return sampleDimension_; }
    void setSampleDimension(int id) { change(sampleDimension_, id); }
    float threshold() const { return threshold_; }
    void setThreshold(float threshold) { change(threshold_, threshold); }
    // -1 for the scaling positions.
    int rainfallDimension() const { return rainfallDimension_; }
    void setRainfallDimension(int id) { change(rainfallDimension_, id); }
    float rainfallTime() const { return rainfallTime_; }
    void setRainfallTime(float time) { change(rainfallTime_, time); }

    // The glyphs' half size and the enlargement of selected glyphs.
    float glyphSize() const { return glyphSize_; }
    void setGlyphSize(float size) { change(glyphSize_, size); }
    float zoom() const { return zoom_; }
    void setZoom(float factor) { change(zoom_, factor); }
    // The masked pixels of the mask glyph.
    const Color& maskColor() const { return maskColor_; }
    void setMaskColor(const Color& color);
    float maskTransparency() const { return maskTransparency_; }
    void setMaskTransparency(float alpha) { change(maskTransparency_, alpha); }

private:
    DimensionLayout dimensionLayout_ = DimensionLayout::All;
    float labelAngle_ = 0.0f;
    LabelMode labelMode_ = LabelMode::All;
    VarGlyphStyle glyphStyle_ = VarGlyphStyle::PixelSpiral;
    VarGlyphStyle pixelGlyphStyle_ = VarGlyphStyle::PixelSpiral;
    SelectionMode selectionMode_ = SelectionMode::Similar;
    DistinctBy distinctBy_ = DistinctBy::NeighbourCount;
    int sampleDimension_ = -1;
    // Below every distance, as at the threshold slider's left end: the sample alone.
    float threshold_ = -0.001f;
    int rainfallDimension_ = -1;
    float rainfallTime_ = 10.0f;
    float glyphSize_ = GlyphSize::kDefault;
    float zoom_ = 2.0f;
    Color maskColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float maskTransparency_ = 1.0f;
};
