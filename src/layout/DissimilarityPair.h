#pragma once

#include <iosfwd>
#include <vector>

// Objects i and j, their dissimilarity and the disparity fitted to it.
struct DissimilarityPair {
    int i = 0;
    int j = 0;
    double dissimilarity = 0.0;
    double disparity = 0.0;
};

// Whether a comes after b: by dissimilarity, ties by disparity.
bool comesAfter(const DissimilarityPair& a, const DissimilarityPair& b);

// Ascending by dissimilarity, ties by disparity; pairs equal in both keep their order.
void SortDissimilarityPairs(std::vector<DissimilarityPair>& pairs);

// Monotone regression of the disparities in their current order: neighbours whose disparities
// fall are pooled into blocks that all take the block's mean, until the disparities never
// fall.
void PoolAdjacentViolators(std::vector<DissimilarityPair>& pairs);

// i, j, dissimilarity and disparity separated by tabs, then a line end.
void PrintDissimilarityPair(std::ostream& out, const DissimilarityPair& pair);
