#include "layout/DimensionTreeGrid.h"

#include "layout/ClusterTreeBuilder.h"
#include "layout/TreeGridLayout.h"

bool BuildDimensionTreeGrid(const std::string& basePath) {
    const std::string distancePath = basePath + ".cov";
    ClusterTreeBuilder builder;
    if (!builder.build(distancePath, ClusterTreeBuilder::kDistanceKind))
        return false;
    return TreeGridLayout(ClusterTreeBuilder::distanceTreePath(distancePath), basePath + ".tre",
                          kTreeGridTolerance)
        .ok();
}
