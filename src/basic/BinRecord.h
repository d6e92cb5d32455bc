#pragma once

#include "basic/DimensionSet.h"
#include "basic/IteratorRecord.h"

#include <vector>

// One non-empty bin of a dimensional stacking, filled by the bin iterator.
struct BinRecord : IteratorRecord {
    explicit BinRecord(DimensionSet* set)
        : coordinates(static_cast<size_t>(set ? set->count() : 0), 0), dimensions(set) {}

    std::vector<int> coordinates; // one bin number per dimension of the set
    int binIndex = 0;             // the mixed-radix index of the bin
    int itemsInBin = 0;
    int totalItems = 0;
    DimensionSet* dimensions;
    double x = 0.0, y = 0.0; // the bin cell's centre
    double halfWidth = 0.0, halfHeight = 0.0;
    int nonEmptyBinCount = 0;
};
