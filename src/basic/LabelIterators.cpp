/*
 * Label and layout iterators that each reuse one owned record. They refill it on every next() and
 * give null once nothing is left, drawing from a dimension set or from an inner item iterator.
 */
#include "basic/LabelIterators.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/ItemRecord.h"

LayoutIterator::LayoutIterator(DimensionSet* dimensions, bool dimensionsWanted, bool itemsWanted,
                               PositionMap* dimensionPositions, PositionMap* itemPositions,
                               RankMap* dimensionSelection, RankMap* itemSelection,
                               RankMap* extraMap, RankMap* labelFilter)
    : record_(dimensions, dimensionsWanted, itemsWanted, dimensionPositions, itemPositions,
              dimensionSelection, itemSelection, extraMap, labelFilter) {}

LayoutRecord* LayoutIterator::next() {
    // Hands out its record exactly once.
    if (steps_ >= 1)
        return nullptr;
    ++steps_;
    return &record_;
}

DimensionNameIterator::DimensionNameIterator(const DimensionSet* dimensions)
    : dimensions_(dimensions), count_(dimensions->count()) {
    record_.setPosition(1.0f);
}

LabelRecord* DimensionNameIterator::next() {
    // Dimensions are visited by index up to the count taken at construction.
    const Dimension* dimension = index_ < count_ ? dimensions_->at(index_) : nullptr;
    if (!dimension)
        return nullptr;
    ++index_;
    record_.setText(dimension->name());
    record_.setId(dimension->id());
    return &record_;
}

TickLabelIterator::TickLabelIterator(const DimensionSet* dimensions)
    : dimensions_(dimensions), dimensionCount_(dimensions->count()) {}

bool TickLabelIterator::findLabel() {
    // Loads each next dimension's texts and positions until one has a label at labelIndex_;
    // dimensions with no labels are passed over. isDone calls this too, so it may load ahead
    // without changing what next() yields.
    while (labelIndex_ >= static_cast<int>(texts_.size())) {
        Dimension* dimension =
            dimensionIndex_ < dimensionCount_ ? dimensions_->at(dimensionIndex_) : nullptr;
        if (!dimension)
            return false;
        ++dimensionIndex_;
        dimension->labels(texts_, positions_);
        labelIndex_ = 0;
        currentId_ = dimension->id();
    }
    return true;
}

LabelRecord* TickLabelIterator::next() {
    if (!findLabel())
        return nullptr;
    record_.setText(texts_[labelIndex_]);
    record_.setPosition(static_cast<float>(positions_[labelIndex_]));
    record_.setId(currentId_);
    // Label 0 is the minimum and label 1 the maximum of a dimension's axis; the rest are inner
    // labels.
    record_.setMinimum(labelIndex_ == 0);
    record_.setMaximum(labelIndex_ == 1);
    ++labelIndex_;
    return &record_;
}

ItemNameIterator::ItemNameIterator(std::unique_ptr<RecordIterator<ItemRecord>> items)
    : items_(items ? std::move(items) : std::make_unique<RecordIterator<ItemRecord>>()) {
    record_.setPosition(1.0f);
}

LabelRecord* ItemNameIterator::next() {
    ItemRecord* item = items_->next();
    if (!item)
        return nullptr;
    record_.setText(item->name());
    record_.setId(item->itemId());
    return &record_;
}
