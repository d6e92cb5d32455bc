/*
 * Asks the layout pass for dimension positions only while the VarLayout has a reload pending. On
 * each fill it copies those positions, with grid places for dimensions the record lacks, and then
 * clears the pending reload. The record's dimension selection and label filter are passed to the
 * layout on every fill, reload or not.
 */
#include "display/VarPositionsBuilder.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/LayoutRecord.h"
#include "display/VarLayout.h"
#include "display/VarNodes.h"

#include <cmath>

namespace {

// The centre of cell `index` of a near-square grid of `count` cells over the unit square.
Point2d GridCentre(int index, int count) {
    // For count 5, columns = ceil(sqrt 5) = 3 and rows = (5 + 2) / 3 = 2, so index 4 sits at ((1 +
    // 0.5) / 3, (1 + 0.5) / 2) = (0.5, 0.75).
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    return Point2d((index % columns + 0.5) / columns, (index / columns + 0.5) / rows);
}

void CopyPositions(const LayoutRecord& record, VarLayout& layout) {
    const PositionMap* given = record.dimensionPositions();
    if (given) {
        // Every id in the record's positions is placed, even one that is not in the current
        // dimension set.
        for (const auto& [id, position] : *given)
            layout.setPosition(id, static_cast<float>(position.x), static_cast<float>(position.y));
    }
    const DimensionSet* current = record.dimensions();
    const int count = current ? current->count() : 0;
    for (int i = 0; i < count; ++i) {
        const int id = current->at(i)->id();
        // The grid cell comes from the index among all current dimensions, so the cells of
        // dimensions with given positions stay empty rather than being packed.
        if (given && given->count(id) > 0)
            continue;
        const Point2d centre = GridCentre(i, count);
        layout.setPosition(id, static_cast<float>(centre.x), static_cast<float>(centre.y));
    }
}

} // namespace

VarPositionsBuilder::VarPositionsBuilder(VarLayout& layout) : layout_(layout) {
    setWantedPositions(layout.reloadRequested() ? LayoutPositions::Dimensions
                                                : LayoutPositions::None);
}

std::unique_ptr<SceneNode> VarPositionsBuilder::createNode() {
    return std::make_unique<VarLayoutNode>();
}

void VarPositionsBuilder::fillFromItem(SceneNode& node, LayoutRecord& record) {
    if (layout_.reloadRequested()) {
        CopyPositions(record, layout_);
        // Cleared after the copy, so later fills, and builders constructed afterwards, neither
        // request nor copy positions until a reload is asked for again.
        layout_.setReloadRequested(false);
    }
    layout_.setFilter(record.dimensionSelection());
    layout_.setLabelSet(record.labelFilter());
    static_cast<VarLayoutNode&>(node).setLayout(&layout_);
}
