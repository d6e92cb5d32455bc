#pragma once

#include "basic/DimensionSet.h"

#include <istream>

// A set that owns what it reads.
struct OwnedDimensions {
    DimensionSet set;
    ~OwnedDimensions() { set.deleteDimensions(); }
};

// Writes the descriptions and range lines of a set and reads them back: every nominal
// dimension must come back with the same categories in the same order.
void CheckDescriptionRoundTrip(const DimensionSet& set);
