#pragma once

#include "display/GlyphLayout.h"
#include "manager/ViewModes.h"

// The placement of the image display's thumbnails, in the data manager's item layout. The
// layouts of selected items alone draw the filtered items only.
class ImageLayout : public GlyphLayout {
public:
    using GlyphLayout::GlyphLayout;

    void setMode(ItemLayout mode);
    ItemLayout layoutMode() const { return layoutMode_; }

private:
    ItemLayout layoutMode_ = ItemLayout::All;
};
