#pragma once

#include "basic/Color.h"
#include "basic/LayoutMaps.h"
#include "display/GlyphLayout.h"
#include "display/PixelArrangement.h"
#include "manager/VarViewState.h"

#include <map>
#include <optional>

// The placement of the VaR display's dimension glyphs: the glyph layout, following the VaR
// view's choices (the dimension layout, sizes, pixel style, mask colour and label angle are
// the view's, read through it), plus, per dimension, the names of the items behind its class
// histogram.
class VarLayout : public GlyphLayout {
public:
    explicit VarLayout(RandomSource random = nullptr);

    // Takes the view's choices when they moved since they were last taken: its sizes, and for
    // another dimension layout a reload of the positions and, while a layout of the selected
    // ones is on, only the filtered dimensions. The view must outlive the layout's use of it.
    void follow(const VarViewState& view);
    const VarViewState& view() const { return *view_; }

    DimensionLayout layoutMode() const { return view_->dimensionLayout(); }
    PixelStyle pixelLayout() const;
    const Color& maskColor() const { return view_->maskColor(); }
    float maskTransparency() const { return view_->maskTransparency(); }
    // Degrees.
    float labelAngle() const { return view_->labelAngle(); }

    // Keeps its own copy of the names, replacing the dimension's earlier ones.
    void setHistogramNames(ItemLabelMap names, int dimensionId);
    // Null when none were stored for the dimension.
    const ItemLabelMap* histogramNames(int dimensionId) const;
    void clearHistogramNames() { histogramNames_.clear(); }

private:
    // Followed until a display hands in the data manager's view.
    VarViewState defaults_;
    const VarViewState* view_ = &defaults_;
    // What was taken from the view last.
    std::optional<unsigned> followedRevision_;
    std::optional<DimensionLayout> followedLayout_;
    std::map<int, ItemLabelMap> histogramNames_;
};
