/*
 * Tests the label iterators: a layout iterator that yields a single record, a dimension-name
 * iterator, a tick-label iterator over every dimension's labels, and an item-name iterator that
 * wraps an item iterator. Datasets come from OKC text through the fixture. The shared helper
 * drains an iterator into comparable values and checks that next keeps returning null once isDone
 * holds.
 */
#include "OkcFixture.h"

#include "basic/LabelIterators.h"

#include <gtest/gtest.h>

namespace {

// A plain copy of a label record's fields, comparable with == so that whole label sequences can be
// checked with one EXPECT_EQ.
struct Label {
    std::string text;
    int id;
    bool minimum, maximum;
    bool operator==(const Label& o) const {
        return text == o.text && id == o.id && minimum == o.minimum && maximum == o.maximum;
    }
};

// Walks the iterator until isDone and records each label. A null before the end is reported as a
// failure and ends the walk, so a broken iterator cannot loop forever.
std::vector<Label> labelsOf(RecordIterator<LabelRecord>& it) {
    std::vector<Label> labels;
    while (!it.isDone()) {
        auto* label = it.next();
        if (!label)
            ADD_FAILURE() << "null before done";
        if (!label)
            break;
        labels.push_back({label->text(), label->id(), label->isMinimum(), label->isMaximum()});
    }
    EXPECT_EQ(it.next(), nullptr);
    return labels;
}

} // namespace

TEST(LayoutIterator, YieldsItsRecordOnce) {
    DimensionSet dims;
    PositionMap positions;
    // Only the dimension set, two true flags and the dimension position map are given; the
    // remaining six maps are null.
    LayoutIterator it(&dims, true, true, &positions, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(it.isDone());
    auto* record = it.next();
    ASSERT_NE(record, nullptr);
    // The record hands back the very position map pointer passed to the iterator.
    EXPECT_EQ(record->dimensionPositions(), &positions);
    EXPECT_TRUE(it.isDone());
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_EQ(it.next(), nullptr);
}

TEST(DimensionNameIterator, NamesEveryDimensionAtPositionOne) {
    // The header declares three dimensions and no items, and each of the three range lines is "*".
    // Ids follow the order of the names: alpha 0, beta 1, gamma 2.
    OkcDataset data("3 0\nalpha N: beta gamma\n*\n*\n*\n");
    ASSERT_TRUE(data.loaded);
    DimensionNameIterator names(&data.dims);
    std::vector<std::pair<std::string, int>> seen;
    while (!names.isDone()) {
        auto* label = names.next();
        EXPECT_EQ(label->position(), 1.0f);
        seen.emplace_back(label->text(), label->id());
    }
    EXPECT_EQ(names.next(), nullptr);
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, int>>{{"alpha", 0}, {"beta", 1}, {"gamma", 2}}));

    // An empty dimension set makes the iterator done before the first next.
    DimensionSet none;
    DimensionNameIterator empty(&none);
    EXPECT_TRUE(empty.isDone());
    EXPECT_EQ(empty.next(), nullptr);
}

TEST(TickLabelIterator, WalksTheLabelsOfEveryDimensionAndSkipsThoseWithout) {
    // The nominal dimensions have no category, so no labels: one leads, one trails.
    OkcDataset data("4 0\nN: none price T: day N: empty\n*\n0 100 4\n"
                    "01/01/2001 11/02/2001 5\n*\n");
    ASSERT_TRUE(data.loaded);
    // Labels come dimension by dimension, each tagged with its dimension id. Price (id 1) gives
    // only its two ends, flagged minimum and maximum. The day dimension (id 2) gives its ends and
    // then its inner dates. The nominal "none" (id 0) and "empty" (id 3) give nothing.
    TickLabelIterator ticks(&data.dims);
    EXPECT_EQ(labelsOf(ticks), (std::vector<Label>{{"0", 1, true, false},
                                                   {"100", 1, false, true},
                                                   {"01/01/2001", 2, true, false},
                                                   {"11/02/2001", 2, false, true},
                                                   {"03/03/2001", 2, false, false},
                                                   {"05/03/2001", 2, false, false},
                                                   {"07/03/2001", 2, false, false},
                                                   {"09/02/2001", 2, false, false}}));

    DimensionSet none;
    TickLabelIterator empty(&none);
    EXPECT_TRUE(empty.isDone());
    EXPECT_EQ(empty.next(), nullptr);
}

TEST(ItemNameIterator, NamesTheItemsOfItsInnerIterator) {
    // One dimension and two items, each row carrying a name before its value; the third header
    // token turns names on.
    OkcDataset data("1 2 pics\nx\n0 1 5\nfirst 0\nsecond 1\n");
    ASSERT_TRUE(data.loaded);
    // The inner iterator walks the loaded rows in order, so the names take ids 0 and 1 from their
    // rows.
    ItemNameIterator names(
        data.source.createItemIterator(&data.dims, nullptr, false, false, 0, true, false));
    EXPECT_EQ(labelsOf(names),
              (std::vector<Label>{{"first", 0, false, false}, {"second", 1, false, false}}));

    // A null inner iterator gives an empty name iterator rather than a failure.
    ItemNameIterator nothing(nullptr);
    EXPECT_TRUE(nothing.isDone());
    EXPECT_EQ(nothing.next(), nullptr);
}
