#pragma once

#include "basic/IteratorRecord.h"
#include "basic/LayoutMaps.h"

class DimensionSet;

// The whole layout of one layer draw: the current dimensions and the data manager's
// position and selection maps, read as they stand (the record owns none of them). The
// label filter holds the ids whose labels are shown; null shows all.
class LayoutRecord : public IteratorRecord {
public:
    // Note the order: the dimension selection comes before the item selection here.
    LayoutRecord(DimensionSet* dimensions, bool dimensionsWanted, bool itemsWanted,
                 PositionMap* dimensionPositions, PositionMap* itemPositions,
                 RankMap* dimensionSelection, RankMap* itemSelection, RankMap* extraMap,
                 RankMap* labelFilter);

    DimensionSet* dimensions() const { return dimensions_; }
    bool dimensionsWanted() const { return dimensionsWanted_; }
    bool itemsWanted() const { return itemsWanted_; }
    PositionMap* dimensionPositions() const { return dimensionPositions_; }
    PositionMap* itemPositions() const { return itemPositions_; }
    RankMap* itemSelection() const { return itemSelection_; }
    RankMap* extraMap() const { return extraMap_; }
    RankMap* dimensionSelection() const { return dimensionSelection_; }
    RankMap* labelFilter() const { return labelFilter_; }

    int count() const;
    // The id of the set's dimension i; -1 outside the set.
    int dimensionId(int i) const;
    bool hasDimensionId(int i) const { return dimensionId(i) >= 0; }
    double similarity(int i, int j) const;
    // Similarity of i and i + 1; the last dimension's neighbour is dimension 0.
    double similarityToNext(int i) const;
    // The colour-map value of axis i: 1 for a dimension with an id, else 0.
    double axisColorValue(int i) const { return hasDimensionId(i) ? 1.0 : 0.0; }
    double axisWeight(int i) const { return hasDimensionId(i) ? 1.0 : 0.5; }

private:
    DimensionSet* dimensions_;
    bool dimensionsWanted_;
    bool itemsWanted_;
    PositionMap* dimensionPositions_;
    PositionMap* itemPositions_;
    RankMap* itemSelection_;
    RankMap* extraMap_;
    RankMap* dimensionSelection_;
    RankMap* labelFilter_;
};
