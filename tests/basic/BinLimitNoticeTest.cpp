/*
 * Checks that the bin limit notice shows its message once for each refused selection. An accepted
 * repaint clears what it remembers, so a later refusal of that selection shows the message again.
 */
#include "BinnedItems.h"

#include "basic/BinIterator.h"
#include "basic/BinLimitNotice.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::SizeIs;

namespace {

// What the bin display does on a repaint: build the bins while drawing, then report.
void repaint(DimensionSet& selection, BinLimitNotice& notice) {
    BinnedItemIterator items(&selection, {{std::vector<int>(selection.count(), 0)}});
    bool tooMany = false;
    {
        // The bin iterator is gone before afterRepaint runs, so the notice gets only the set and
        // the flag.
        BinIterator bins(items, &selection);
        while (bins.next()) {
        }
        tooMany = bins.tooManyBins();
    }
    notice.afterRepaint(&selection, tooMany);
}

} // namespace

TEST(BinLimitNotice, ShowsTheMessageOncePerRefusedSelection) {
    RecordingFeedback feedback;
    BinLimitNotice notice;
    // The first three give 100 x 100 x 11 = 110,000 cells and are refused; swapping in the fourth
    // gives 200,000, also refused.
    BinnedDimensions dims({100, 100, 11, 20, 5});
    DimensionSet selection;
    for (int i = 0; i < 3; ++i)
        selection.add(dims.set.at(i));

    repaint(selection, notice);
    repaint(selection, notice);
    EXPECT_THAT(feedback.messages(),
                ElementsAre(ShownMessage{"Error Message", "There are too many bins. Please reduce "
                                                          "the number of dimensions selected. "}));

    selection.removeLast();
    selection.add(dims.set.at(3)); // still too many, but another selection
    repaint(selection, notice);
    repaint(selection, notice);
    EXPECT_THAT(feedback.messages(), SizeIs(2));

    selection.removeLast();
    selection.add(dims.set.at(4)); // 50,000 cells fit
    repaint(selection, notice);
    EXPECT_THAT(feedback.messages(), SizeIs(2));

    selection.removeLast();
    selection.add(dims.set.at(3)); // back to the refused one
    repaint(selection, notice);
    EXPECT_THAT(feedback.messages(), SizeIs(3));
}

TEST(BinLimitNotice, TellsAChangedBinCountApart) {
    RecordingFeedback feedback;
    BinLimitNotice notice;
    BinnedDimensions dims({1000, 1000});
    // The return value is true when the message is shown. A changed bin count in the same set
    // counts as a new refusal.
    EXPECT_TRUE(notice.afterRepaint(&dims.set, true));
    dims.owned[1]->setBinCount(200);
    EXPECT_TRUE(notice.afterRepaint(&dims.set, true));
    EXPECT_FALSE(notice.afterRepaint(&dims.set, true));
    EXPECT_THAT(feedback.messages(), SizeIs(2));
}
