#pragma once

#include <string>

class DistanceMatrixFile;

// The treemap dimension layout's chain of side files: the dimension distances (.cov) -> the
// dimension cluster tree (.dims.cg) -> a grid cell per dimension (.tre).

constexpr double kTreeGridTolerance = 0.2;

// The texts of the tree file and of the .tre file made from the distances. False when either
// stage fails.
bool BuildDimensionTreeGrid(const DistanceMatrixFile& distances, std::string& treeText,
                            std::string& gridText);
