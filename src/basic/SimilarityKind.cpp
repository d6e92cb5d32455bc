/*
 * Builds an empty distance table, co-occurrence when the flag is true and histogram otherwise,
 * owned by the caller.
 */
#include "basic/SimilarityKind.h"

#include "basic/CooccurrenceSimilarity.h"
#include "basic/HistogramSimilarity.h"

std::unique_ptr<DimensionSimilarity> MakeDimensionSimilarity(bool cooccurrence) {
    if (cooccurrence)
        return std::make_unique<CooccurrenceSimilarity>();
    return std::make_unique<HistogramSimilarity>();
}
