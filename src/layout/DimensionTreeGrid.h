#pragma once

#include <string>

// The treemap dimension layout's chain of side files: the dimension distances (.cov) -> the
// dimension cluster tree (.dims.cg) -> a grid cell per dimension (.tre).

constexpr double kTreeGridTolerance = 0.2;

// Builds the .tre file from the .cov file through the tree file. False when either stage
// fails; no .tre (and, when the tree stage fails, no tree file) is written then.
bool BuildDimensionTreeGrid(const std::string& distancePath, const std::string& treePath,
                            const std::string& gridPath);
