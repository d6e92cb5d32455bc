#pragma once

#include <string>

// The treemap dimension layout's side files, all named after the dataset's base path:
// base + ".cov" (the dimension distances) -> base + ".dims.cg" (the dimension cluster tree)
// -> base + ".tre" (a grid cell per dimension).

constexpr double kTreeGridTolerance = 0.2;

// Builds base + ".tre" from base + ".cov". False when either stage fails; no .tre (and, when
// the tree stage fails, no .dims.cg) is written then.
bool BuildDimensionTreeGrid(const std::string& basePath);
