#pragma once

#include "basic/DimensionSimilarity.h"

#include <memory>

// Bins of the distance tables that the import and the data manager build from the items.
inline constexpr int kItemSimilarityBins = 20;

// An empty distance table of the chosen kind: co-occurrence (true) or histogram (false).
std::unique_ptr<DimensionSimilarity> MakeDimensionSimilarity(bool cooccurrence);
