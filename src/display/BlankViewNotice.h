#pragma once

#include <string>

// Tells the user why a view drew nothing, in a message shown once the paint is over: once per
// reason while it lasts, and again only after the view has drawn something in between, so
// that repaints do not repeat it.
class BlankViewNotice {
public:
    static constexpr const char* kCaption = "Nothing to draw";

    // During a paint: the view has nothing to draw, for the reason given (a sentence).
    void nothingDrawn(const std::string& reason);
    // During a paint: the view drew what it shows.
    void drawn() { shownFor_.clear(); }
    // Another dataset: its reasons are told anew.
    void reset() { shownFor_.clear(); }

private:
    std::string shownFor_;
};
