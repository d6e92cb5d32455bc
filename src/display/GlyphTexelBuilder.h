#pragma once

#include "basic/Color.h"
#include "basic/LayoutMaps.h"
#include "display/GlyphTexels.h"
#include "display/PixelArrangement.h"

#include <cstdint>
#include <vector>

class ColorMap;

// The items of a selection as a flag per item id, looked up without a search.
class ItemFlags {
public:
    // No flags for an empty selection.
    explicit ItemFlags(const RankMap* selection);

    bool empty() const { return flags_.empty(); }
    bool holds(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < flags_.size() && flags_[id] != 0;
    }

private:
    std::vector<std::uint8_t> flags_;
};

// The items that a glyph shows: every item, or those of a non-empty item selection, found by
// the column's item ids (a column without ids shows every item).
class KeptItems {
public:
    KeptItems() = default;
    KeptItems(const int* itemIds, const ItemFlags& selection)
        : itemIds_(selection.empty() ? nullptr : itemIds), selection_(&selection) {}

    bool keeps(int i) const { return !itemIds_ || selection_->holds(itemIds_[i]); }

private:
    const int* itemIds_ = nullptr;
    const ItemFlags* selection_ = nullptr;
};

// Turns one dimension's column of normalised item values into the texels of its VaR glyph:
// a pixel glyph (one texel per item, arranged by the pixel style), a binary glyph, a density
// plot against a position dimension, a scatterplot over an x and a y dimension, or the mask
// glyph of the items' highlight flags. Every column of one builder holds the same items in the
// same order, so the arrangement is made once, from the first column that needs it. Each build
// returns texels that stay valid until the next build of the same kind. Values outside [0, 1]
// and NaN count as the nearer end (NaN as 0).
class GlyphTexelBuilder {
public:
    static constexpr int kDensitySide = 32;

    // The palette colours the pixel and scatter glyphs; it is not owned.
    GlyphTexelBuilder(PixelStyle pixelStyle, const ColorMap* palette);

    // Each kept item in its palette colour; the others and texels of no item black.
    const GlyphTexels& pixelGlyph(int n, const float* values, const KeptItems& kept = {});
    // Items of the selection (by item id; none without ids or selection) blue when above 0.5,
    // light blue otherwise; the others red when above 0.5, grey otherwise.
    const GlyphTexels& binaryGlyph(int n, const float* values, const int* itemIds,
                                   const RankMap* selection);
    // 32 x 32 cells of position (column, growing to the right) against value (row, growing
    // upwards, as a plot's y axis does), darker the more kept items they hold; a cell with a
    // tenth of the kept items or more is black.
    const GlyphTexels& densityGlyph(int n, const float* values, const float* positions,
                                    const KeptItems& kept = {});
    // Kept items at (x, y) on a square of the square root of n texels, y growing upwards, in
    // their palette colour; a later item in a cell covers an earlier one.
    const GlyphTexels& scatterGlyph(int n, const float* values, const float* x, const float* y,
                                    const KeptItems& kept = {});
    // Lays the mask colour with the given alpha over every cell of the density or scatter
    // glyph just built (the items' cells as those builds place them) whose items all have a
    // flag of 0.5 or more: the cells of the items that the mask leaves stay as they are.
    void maskDensityCells(int n, const float* highlight, const float* values,
                          const float* positions, const Color& maskColor, float transparency);
    void maskScatterCells(int n, const float* highlight, const float* x, const float* y,
                          const Color& maskColor, float transparency);
    // Items whose flag is 0.5 or more in the mask colour with the given alpha, the others and
    // texels of no item transparent.
    const GlyphTexels& maskGlyph(int n, const float* highlight, const Color& maskColor,
                                 float transparency);

    const PixelArrangement& arrangement() const { return arrangement_; }

private:
    // Blends the texel showing the mask colour at `transparency` over the shown texel of
    // every cell that the placement gives only flagged items.
    template <class CellOfItem>
    void maskCells(GlyphTexels& texels, int n, const float* highlight, const Color& maskColor,
                   float transparency, CellOfItem cellOf);
    // The arrangement for n items, with the arranged texels sized to it and its empty texels
    // set as given.
    GlyphTexels& arranged(int n, float r, float g, float b, float a);
    // The texels showing the palette's colours by ColorMap::tableEntry, opaque or with each
    // colour's own alpha; made once. Null when the palette computes its colours.
    const TexelBytes* paletteTexels(bool opaque);

    PixelStyle pixelStyle_;
    const ColorMap* palette_;
    bool arranged_ = false;
    PixelArrangement arrangement_;
    GlyphTexels arrangedTexels_;
    GlyphTexels densityTexels_;
    GlyphTexels scatterTexels_;
    std::vector<int> cellCounts_;
    // The shown texel of every palette entry, with the entry's alpha and opaque; empty until
    // the first glyph of a tabulated palette needs it.
    std::vector<TexelBytes> paletteTexels_, opaquePaletteTexels_;
};
