#pragma once

#include <memory>
#include <string>

class DataManager;
class GlyphLayout;

// Tells the user why the image display drew no item at all, once the paint is over: a sample
// without items, items that could not be read, or a layout of selected items none of which is
// in the current sample. Each reason is told once, for as long as it holds: the repaints under
// it say nothing more, and a frame that draws an item lets it be told again. A reason that no
// longer holds when the paint is over (a frame drew meanwhile) is not told.
class ImageEmptyNotice {
public:
    ImageEmptyNotice() : current_(std::make_shared<std::string>()) {}

    // After the item rows of a frame: `drawn` items were drawn, of the `read` ones.
    void afterItems(int drawn, int read, DataManager& data, const GlyphLayout& layout);
    // Another dataset: every reason may be told again.
    void reset() { current_->clear(); }

    // Why nothing was drawn, as the user is told; empty when nothing can be said.
    static std::string reason(int read, DataManager& data, const GlyphLayout& layout);

private:
    // The reason of the latest frame, empty after one that drew; shared with the calls
    // waiting for the paint to end, which may outlive the display.
    std::shared_ptr<std::string> current_;
};
