#pragma once

#include "display/GlyphLayout.h"

// The placement of the image display's thumbnails. Its modes are those of the image control
// frame's display modes: 0 all items by scaling, 1 the selected ones where they are, 2 the
// selected ones one by one, 3 the selected ones scaled again, 4 all items by rainfall, 5 the
// selected ones by rainfall. The modes of selected items alone draw the filtered items only.
class ImageLayout : public GlyphLayout {
public:
    using GlyphLayout::GlyphLayout;

    void setMode(int mode) override;
};
