#pragma once

#include "display/GlyphLayout.h"
#include "manager/ImageViewState.h"

#include <optional>

// The placement of the image display's thumbnails, following the image view's choices: its
// sizes and its item layout, whose layouts of selected items draw the filtered items only.
class ImageLayout : public GlyphLayout {
public:
    using GlyphLayout::GlyphLayout;

    // Takes the view's choices when they moved since they were last taken; another item
    // layout reloads the positions. The view must outlive the layout's use of it.
    void follow(const ImageViewState& view);
    ItemLayout layoutMode() const { return view_->itemLayout(); }

private:
    // Followed until a display hands in the data manager's view.
    ImageViewState defaults_;
    const ImageViewState* view_ = &defaults_;
    // What was taken from the view last.
    std::optional<unsigned> followedRevision_;
    std::optional<ItemLayout> followedLayout_;
};
