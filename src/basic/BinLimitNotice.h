#pragma once

#include <utility>
#include <vector>

class DimensionSet;

// Tells the user that the bin display cannot stack the current dimension selection, once per
// change of that selection rather than on every repaint. The bin display calls afterRepaint
// when a repaint is over, outside the drawing, with what its bin source reported
// (BinIterator::tooManyBins, or BinIterator::binTotalOf of the selection being 0).
class BinLimitNotice {
public:
    static constexpr const char* kCaption = "Error Message";
    static constexpr const char* kText =
        "There are too many bins. Please reduce the number of dimensions selected. ";

    // Shows the message when tooManyBins is set and the selection (its dimension ids and bin
    // counts, in order) is not the one the message was last shown for; a selection that fits
    // ends that, so going back to a refused selection shows the message again. True when it
    // showed the message.
    bool afterRepaint(const DimensionSet* selection, bool tooManyBins);

private:
    bool shown_ = false;
    std::vector<std::pair<int, int>> shownFor_; // id and bin count per dimension
};
