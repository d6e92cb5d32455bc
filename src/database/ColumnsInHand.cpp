/*
 * Finds and keeps whole normalized columns by dimension id, checking each one against the
 * dimension's current range.
 */
#include "database/ColumnsInHand.h"

#include "basic/Dimension.h"

ColumnsInHand::Column* ColumnsInHand::find(const Dimension& dimension) {
    const auto held = columns.find(dimension.id());
    // A column whose length is not that of itemIds does not line up with the rows, so it counts as
    // not held.
    if (held == columns.end() || held->second.min != dimension.min() ||
        held->second.max != dimension.max() || held->second.values.size() != itemIds.size())
        return nullptr;
    return &held->second;
}

void ColumnsInHand::keep(const Dimension& dimension, std::vector<float> values) {
    columns[dimension.id()] = Column{dimension.min(), dimension.max(), std::move(values)};
}
