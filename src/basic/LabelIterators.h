#pragma once

#include "basic/ItemIterator.h"
#include "basic/ItemRecord.h"
#include "basic/LabelRecord.h"
#include "basic/LayoutRecord.h"

#include <memory>
#include <string>
#include <vector>

class DimensionSet;

// Yields the one layout record of a layout layer, then null.
class LayoutIterator : public RecordIterator<LayoutRecord> {
public:
    LayoutIterator(DimensionSet* dimensions, bool dimensionsWanted, bool itemsWanted,
                   PositionMap* dimensionPositions, PositionMap* itemPositions,
                   RankMap* dimensionSelection, RankMap* itemSelection, RankMap* extraMap,
                   RankMap* labelFilter);

    LayoutRecord* next() override;
    bool isDone() override { return steps_ >= 1; }

private:
    LayoutRecord record_;
    int steps_ = 0;
};

// One label per dimension: its name and id, at position 1.
class DimensionNameIterator : public RecordIterator<LabelRecord> {
public:
    explicit DimensionNameIterator(const DimensionSet* dimensions);

    LabelRecord* next() override;
    bool isDone() override { return index_ >= count_; }

private:
    const DimensionSet* dimensions_;
    LabelRecord record_;
    int count_;
    int index_ = 0;
};

// The axis labels of every dimension in order: per dimension its minimum label, its maximum
// label, then its inner labels. Dimensions without labels are skipped.
class TickLabelIterator : public RecordIterator<LabelRecord> {
public:
    explicit TickLabelIterator(const DimensionSet* dimensions);

    LabelRecord* next() override;
    bool isDone() override { return !findLabel(); }

private:
    // Moves on to the next dimension with a label left; false when there is none.
    bool findLabel();

    const DimensionSet* dimensions_;
    LabelRecord record_;
    int dimensionCount_;
    int dimensionIndex_ = 0;
    int labelIndex_ = 0;
    int currentId_ = -1;
    std::vector<std::string> texts_;
    std::vector<double> positions_;
};

// One label per item of an inner item iterator: the item's name and id. Owns the inner one.
class ItemNameIterator : public RecordIterator<LabelRecord> {
public:
    explicit ItemNameIterator(std::unique_ptr<RecordIterator<ItemRecord>> items);

    LabelRecord* next() override;
    bool isDone() override { return items_->isDone(); }

private:
    std::unique_ptr<RecordIterator<ItemRecord>> items_;
    LabelRecord record_;
};
