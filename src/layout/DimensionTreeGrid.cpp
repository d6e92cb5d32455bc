/*
 * Turns a loaded distance matrix into the dimension cluster tree text and the grid layout text
 * made from that tree.
 */
#include "layout/DimensionTreeGrid.h"

#include "layout/ClusterTreeBuilder.h"
#include "layout/DistanceMatrixFile.h"
#include "layout/TreeGridLayout.h"

bool BuildDimensionTreeGrid(const DistanceMatrixFile& distances, std::string& treeText,
                            std::string& gridText) {
    if (!distances.ok())
        return false;
    std::string tree = ClusterTreeBuilder().distanceTree(distances);
    const TreeGridLayout grid = TreeGridLayout::fromTreeText(tree, kTreeGridTolerance);
    if (!grid.ok())
        return false;
    // Outputs are written only after both stages pass, so on false the caller's strings keep what
    // they held.
    treeText = std::move(tree);
    gridText = grid.gridText();
    return true;
}
