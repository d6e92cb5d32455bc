#pragma once

// The codes of the layers that displays draw and the data manager answers with a source.
// Any other code is valid and yields an empty source.
namespace LayerType {
constexpr int ItemRows = 2;           // item rows of the current dimensions
constexpr int ItemRowsVariant = 22;   // as ItemRows
constexpr int ClusterRowsVariant = 5; // the nodes of a cut of the item cluster tree
constexpr int ClusterRows = 6;        // as ClusterRowsVariant
constexpr int Layout = 7;             // one layout record
constexpr int DimensionLabels = 251;  // one label per current dimension
constexpr int TickLabels = 252;       // the tick labels of every current dimension
constexpr int TickMarks = 253;        // as TickLabels
constexpr int Bins = 254;             // the occupied bin cells of the current dimensions
constexpr int ClassHistograms = 255;  // one class histogram per requested dimension
constexpr int DimensionMasks = 256;   // one column block per requested dimension
constexpr int DimensionGlyphs = 257;  // as DimensionMasks
} // namespace LayerType
