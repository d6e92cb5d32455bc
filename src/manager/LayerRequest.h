#pragma once

class DimensionSet;

// The positions that a layout record carries, each computed first when missing.
enum class LayoutPositions { None, Dimensions, Items, Both };

// Item and bin rows: one value per dimension, or three (a value and its low and high).
enum class ValueColumns { One, Three };

// Item rows: normalized values or bin indices.
enum class ItemValues { Normalized, BinIndices };

// Item rows: without ids and names, with them, or with them kept for the item's name later.
enum class ItemDescriptions { Without, With, Cached };

// Cluster rows: one row (the mean) per inner node, or three (mean, maximum, minimum).
enum class ClusterRows { One, Three };

// Cluster rows: the first or the second cut of the cluster tree.
enum class ClusterCut { First, Second };

// What a display layer asks of its data source, beyond its layer type. The layer's node
// builder fills it; the data manager reads the fields that its layer type uses.
struct LayerRequest {
    ValueColumns columns = ValueColumns::One;
    ClusterRows clusterRows = ClusterRows::One;
    ClusterCut cut = ClusterCut::First;
    // Column blocks and class histograms: the dimensions wanted, owned by the builder. The
    // data manager appends the time dimension to it for class histograms.
    DimensionSet* dimensions = nullptr;
    // Layout records: the positions the layer draws, computed first when missing.
    LayoutPositions positions = LayoutPositions::None;
    bool wantGrid = false;
};
