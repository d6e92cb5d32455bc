#pragma once

#include "basic/DimensionSimilarity.h"

#include <vector>

using Rows = std::vector<std::vector<double>>;

// Feeds every row; false when the table refused one.
inline bool AddRows(DimensionSimilarity& table, const Rows& rows) {
    for (const auto& row : rows) {
        if (!table.addRow(row))
            return false;
    }
    return true;
}

// Five dimensions over four items. Present (|v| >= 0.5): A in all four (0.5 and -0.7 count),
// B in three (0.2 does not), C only in the third (-0.7; 0.49 does not), D and E never.
// Together: A and B 3 times, A and C once, B and C once.
inline const Rows kPresenceRows = {
    {1, 1, 0, 0, 0},
    {0.5, 1, 0.49, 0, 0},
    {1, 0.9, -0.7, 0.3, 0},
    {-0.7, 0.2, 0, 0, -0.1},
};

// Three dimensions over four items. Differences x 20 fall into the bins
// A-B: 0 0 10 19 (the difference of 1 in the last bin), A-C: 2 5 12 15, B-C: 2 5 2 5.
// The k largest bins of A-B cover 2, 3, 4 items, of A-C k items, of B-C 2, 4 items; k = 2
// spreads the distances the most: A-B 1 - 3/4, A-C 1 - 2/4, B-C 1 - 4/4.
inline const Rows kDifferenceRows = {
    {0, 0, 0.125},
    {0, 0, 0.25},
    {0, 0.5, 0.625},
    {0, 1, 0.75},
};
