#include "layout/DimensionTreeGrid.h"

#include "layout/ClusterTreeBuilder.h"
#include "layout/DistanceMatrixFile.h"
#include "layout/TreeGridLayout.h"

bool BuildDimensionTreeGrid(const std::string& distancePath, const std::string& treePath,
                            const std::string& gridPath) {
    const DistanceMatrixFile distances(distancePath);
    return distances.ok() && ClusterTreeBuilder().bisectDistances(distances, treePath) &&
           TreeGridLayout(treePath, gridPath, kTreeGridTolerance).ok();
}
