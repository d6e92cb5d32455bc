/*
 * Answers layout questions from the dimension set it points to, falling back to an empty layout
 * when there is no set.
 */
#include "basic/LayoutRecord.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"

// The initializers follow the member order, which differs from the parameter order; each map the
// caller owns lands in its own member.
LayoutRecord::LayoutRecord(DimensionSet* dimensions, bool dimensionsWanted, bool itemsWanted,
                           PositionMap* dimensionPositions, PositionMap* itemPositions,
                           RankMap* dimensionSelection, RankMap* itemSelection, RankMap* extraMap,
                           RankMap* labelFilter)
    : dimensions_(dimensions), dimensionsWanted_(dimensionsWanted), itemsWanted_(itemsWanted),
      dimensionPositions_(dimensionPositions), itemPositions_(itemPositions),
      itemSelection_(itemSelection), extraMap_(extraMap), dimensionSelection_(dimensionSelection),
      labelFilter_(labelFilter) {}

int LayoutRecord::count() const {
    return dimensions_ ? dimensions_->count() : 0;
}

int LayoutRecord::dimensionId(int i) const {
    const Dimension* dimension = dimensions_ ? dimensions_->at(i) : nullptr;
    return dimension ? dimension->id() : -1;
}

double LayoutRecord::similarity(int i, int j) const {
    return dimensions_ ? dimensions_->similarity(i, j) : 1.0;
}

double LayoutRecord::similarityToNext(int i) const {
    // Wraps the last index to 0: with 4 dimensions, i = 3 is compared with dimension 0.
    return similarity(i, i + 1 < count() ? i + 1 : 0);
}
