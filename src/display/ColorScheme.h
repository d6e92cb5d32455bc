#pragma once

#include "display/ColorMap.h"

#include <array>

// The colours that the displays take from one configurable source: a fixed table of colour
// maps, addressed as a base slot plus an offset (axis colour Axes + 0, bin grid level Axes + k).
// Every slot is a constant colour except Palette, the transfer-function palette of the glyphs.
class ColorScheme {
public:
    static constexpr int slotCount = 66;

    enum Slot : int {
        Background = 0,
        ItemRows = 2,
        ClusterRowsVariant = 5,
        Palette = 6,
        Axes = 7,
        ItemRowsVariant = 22,
        BinValues = 31,
        HistogramSteps = 56,
    };

    // Filled from preset 0.
    ColorScheme();

    // Presets 0 to 4 set the base colours of their slots; every preset (any value) first
    // renews the palette and sets the bin value and histogram step colours.
    void applyPreset(int preset);

    // Slot index + offset, which must lie in 0 .. slotCount - 1; the scheme keeps the map.
    ColorMap* map(int index, int offset);
    const ColorMap* map(int index, int offset) const;
    Color color(int index, int offset) const { return map(index, offset)->baseColor(); }
    Color mapValue(int index, int offset, float value) const {
        return map(index, offset)->map(value);
    }
    void setColor(int index, int offset, float red, float green, float blue, float alpha);
    bool isConstant(int index, int offset) const { return map(index, offset)->isConstant(); }
    void invertAll();

private:
    std::array<ColorMap, slotCount> maps_;
};
