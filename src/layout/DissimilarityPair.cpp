/*
 * Sorts dissimilarity pairs ascending by dissimilarity, then by disparity, and fits nondecreasing
 * disparities by pooling adjacent violators in whatever order the pairs stand; sorting first makes
 * that fit monotone in dissimilarity.
 */
#include "layout/DissimilarityPair.h"

#include <algorithm>
#include <ostream>

namespace {

// Consecutive pairs pooled into one disparity.
struct PooledBlock {
    double sum;
    int count;

    double mean() const { return sum / count; }
};

} // namespace

bool comesAfter(const DissimilarityPair& a, const DissimilarityPair& b) {
    return a.dissimilarity > b.dissimilarity ||
           (a.dissimilarity == b.dissimilarity && a.disparity > b.disparity);
}

void SortDissimilarityPairs(std::vector<DissimilarityPair>& pairs) {
    std::stable_sort(
        pairs.begin(), pairs.end(),
        [](const DissimilarityPair& a, const DissimilarityPair& b) { return comesAfter(b, a); });
}

void PoolAdjacentViolators(std::vector<DissimilarityPair>& pairs) {
    std::vector<PooledBlock> blocks;
    for (const DissimilarityPair& pair : pairs) {
        blocks.push_back({pair.disparity, 1});
        // A new block merges left while its left neighbour's mean is higher. Disparities 3, 1, 2
        // pool 3 and 1 into a mean of 2; the next 2 then stays on its own, giving 2, 2, 2.
        while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() > blocks.back().mean()) {
            PooledBlock last = blocks.back();
            blocks.pop_back();
            blocks.back().sum += last.sum;
            blocks.back().count += last.count;
        }
    }
    std::size_t k = 0;
    for (const PooledBlock& block : blocks) {
        for (int c = 0; c < block.count; ++c) {
            pairs[k++].disparity = block.mean();
        }
    }
}

void PrintDissimilarityPair(std::ostream& out, const DissimilarityPair& pair) {
    out << pair.i << '\t' << pair.j << '\t' << pair.dissimilarity << '\t' << pair.disparity << '\n';
}
