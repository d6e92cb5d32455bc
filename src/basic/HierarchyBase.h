#pragma once

#include "basic/ItemIterator.h"
#include "basic/ItemRecord.h"

#include <memory>
#include <vector>

class DimensionSet;
class HierarchyCutParams;

// One leaf of an item hierarchy: its depth and its colour value.
struct LeafRecord {
    int level = 0;
    double colourValue = 0.0;
};

// An item hierarchy cut at two levels. The base is the empty hierarchy: no nodes, no cuts.
class HierarchyBase {
public:
    HierarchyBase() = default;
    HierarchyBase(const HierarchyBase&) = delete;
    HierarchyBase& operator=(const HierarchyBase&) = delete;
    virtual ~HierarchyBase() = default;

    // The nodes of one cut as ItemRecords over dims; the caller owns the iterator.
    virtual std::unique_ptr<RecordIterator<ItemRecord>>
    createIterator(DimensionSet*, bool /*threeColumns*/, bool /*threeRows*/, bool /*secondCut*/) {
        return std::make_unique<RecordIterator<ItemRecord>>();
    }
    // Keeps the parameters, owning them, and marks the colour range by them.
    virtual void setCutParams(HierarchyCutParams*) {}
    // Sets `flag` on the nodes of the cut at `level` and clears it on all others.
    virtual void markCut(double /*level*/, int /*flag*/) {}
    virtual double rootRadius() const { return 1.0; }
    virtual std::vector<LeafRecord> leafList() const { return {}; }
};
