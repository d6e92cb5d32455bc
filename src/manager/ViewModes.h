#pragma once

// The data manager's view modes, which the control frames choose and the displays follow. The
// numbers are the codes the modes are known by; a radio box reaches them only through a
// conversion that checks its index.

// Where the dimensions lie.
enum class DimensionLayout {
    All = 0,           // the scaling or rainfall positions of every dimension
    Selected = 1,      // those positions, of the selected dimensions only
    Treemap = 2,       // every dimension in its cell of the cluster tree's grid
    SelectedReMds = 3, // the selected dimensions scaled by themselves
};

// Where the items lie.
enum class ItemLayout {
    All = 0,              // every item by scaling
    Selected = 1,         // the selected items where the scaling put them
    SelectedGrid = 2,     // the selected items one by one on a grid
    SelectedReMds = 3,    // the selected items scaled by themselves
    Rainfall = 4,         // every item by rainfall around the sample item
    SelectedRainfall = 5, // the selected items by rainfall
};

// How the dimension selection follows the sample dimension.
enum class SelectionMode {
    Similar = 0,  // the dimensions near the sample
    Distinct = 1, // dimensions far from the sample and from each other
    Manual = 2,   // chosen one at a time; the sample plays no part
};

// Whose dimension labels are drawn.
enum class LabelMode {
    All = 0,
    Hidden = 1,
    Selected = 2, // the selected dimensions'
    Listed = 3,   // the label map's
};

// How the VaR glyphs read the items, which decides the settings' layout mode and which
// dimension orders them.
enum class GlyphItems {
    Sorted,     // every item in the order of the sort dimension (the pixel glyphs)
    Positioned, // every item at its value of the position dimension (the scatterplot)
    OverTime,   // the items counted along the time dimension (the class histograms)
};

// The glyph styles of the VaR display.
enum class VarGlyphStyle {
    PixelSpiral = 0,
    PixelVertical = 1,
    PixelHorizontal = 2,
    Scatterplot = 3,
    Histogram = 4,
};

// How glyphs of the style read the items, in the data manager's terms.
constexpr GlyphItems ItemsOf(VarGlyphStyle style) {
    switch (style) {
    case VarGlyphStyle::Scatterplot:
        return GlyphItems::Positioned;
    case VarGlyphStyle::Histogram:
        return GlyphItems::OverTime;
    default:
        return GlyphItems::Sorted;
    }
}
