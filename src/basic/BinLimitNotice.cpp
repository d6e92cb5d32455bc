/*
 * Remembers whether the message is up and for which selection, keyed by each dimension's id and
 * bin count in order. A refused selection is therefore announced once, until a repaint that fits
 * clears the flag.
 */
#include "basic/BinLimitNotice.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/Feedback.h"

namespace {

std::vector<std::pair<int, int>> signatureOf(const DimensionSet* selection) {
    std::vector<std::pair<int, int>> signature;
    for (int i = 0; selection && i < selection->count(); ++i)
        signature.emplace_back(selection->at(i)->id(), selection->at(i)->binCount());
    return signature;
}

} // namespace

bool BinLimitNotice::afterRepaint(const DimensionSet* selection, bool tooManyBins) {
    if (!tooManyBins) {
        shown_ = false;
        return false;
    }
    auto signature = signatureOf(selection);
    if (shown_ && signature == shownFor_)
        return false;
    shown_ = true;
    shownFor_ = std::move(signature);
    ShowMessage(kCaption, kText);
    return true;
}
