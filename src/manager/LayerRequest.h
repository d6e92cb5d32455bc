#pragma once

class DimensionSet;

// The positions that a layout record carries, each computed first when missing.
enum class LayoutPositions { None, Dimensions, Items, Both };

// What a display layer asks of its data source, beyond its layer type. The layer's node
// builder fills it; the data manager reads the fields that its layer type uses.
struct LayerRequest {
    // Item and bin rows: three values (a value and its low and high) per dimension.
    bool threeValues = false;
    // Cluster rows: three rows (mean, maximum, minimum) per inner node.
    bool clusterFlag = false;
    // Cluster rows: the second cut of the cluster tree instead of the first.
    bool secondCut = false;
    // Column blocks and class histograms: the dimensions wanted, owned by the builder. The
    // data manager appends the time dimension to it for class histograms.
    DimensionSet* dimensions = nullptr;
    // Layout records: the positions the layer draws, computed first when missing.
    bool wantDimensionPositions = false;
    bool wantItemPositions = false;
    bool wantGrid = false;
    LayoutPositions wantedPositions() const {
        if (wantDimensionPositions)
            return wantItemPositions ? LayoutPositions::Both : LayoutPositions::Dimensions;
        return wantItemPositions ? LayoutPositions::Items : LayoutPositions::None;
    }
};
