#include "display/GlyphTexelBuilder.h"

#include "display/ColorMap.h"

#include <algorithm>

namespace {

// The cell of a normalised value on `cells` cells: truncated, clamped, NaN in the first.
int CellOf(float value, int cells) {
    if (!(value > 0.0f))
        return 0;
    return std::min(static_cast<int>(std::min(value, 1.0f) * static_cast<float>(cells)), cells - 1);
}

// The texel row of a normalised value on a plot of `rows` rows: row 0 is the glyph's top edge,
// so the largest values take it.
int RowOf(float value, int rows) {
    return rows - 1 - CellOf(value, rows);
}

// The density glyph's cell of an item.
int DensityCell(float value, float position) {
    const int side = GlyphTexelBuilder::kDensitySide;
    return RowOf(value, side) * side + CellOf(position, side);
}

int ScatterSide(int n) {
    return std::max(1, IntegerSquareRoot(n));
}

int ScatterCell(float x, float y, int side) {
    return RowOf(y, side) * side + CellOf(x, side);
}

// The texel showing the palette colour of the value: from the palette's table of texels when
// there is one, else mapped, opaque or with the colour's alpha.
TexelBytes Shown(const ColorMap& palette, const TexelBytes* table, float value, bool opaque) {
    if (table)
        return table[ColorMap::tableEntry(value)];
    const Color c = palette.map(value);
    return ShownTexel(c, opaque ? 1.0f : c.a);
}

} // namespace

ItemFlags::ItemFlags(const RankMap* selection) {
    if (!selection || selection->empty() || selection->rbegin()->first < 0)
        return;
    flags_.assign(static_cast<std::size_t>(selection->rbegin()->first) + 1, 0);
    for (const auto& entry : *selection)
        if (entry.first >= 0)
            flags_[static_cast<std::size_t>(entry.first)] = 1;
}

GlyphTexelBuilder::GlyphTexelBuilder(PixelStyle pixelStyle, const ColorMap* palette)
    : pixelStyle_(pixelStyle), palette_(palette) {}

const TexelBytes* GlyphTexelBuilder::paletteTexels(bool opaque) {
    if (!palette_->isTabulated())
        return nullptr;
    if (paletteTexels_.empty()) {
        for (int entry = 0; entry < colorTableSize; ++entry) {
            // The middle of the entry's span of values, which no rounding moves out of it.
            const Color c = palette_->map((static_cast<float>(entry) + 0.5f) /
                                          static_cast<float>(colorTableSize - 1));
            paletteTexels_.push_back(ShownTexel(c, c.a));
            opaquePaletteTexels_.push_back(ShownTexel(c, 1.0f));
        }
    }
    return opaque ? opaquePaletteTexels_.data() : paletteTexels_.data();
}

GlyphTexels& GlyphTexelBuilder::arranged(int n, float r, float g, float b, float a) {
    if (!arranged_ || static_cast<int>(arrangement_.texelOf.size()) != std::max(n, 0)) {
        arrangement_ = ArrangePixels(pixelStyle_, n);
        arrangedTexels_.resize(arrangement_.width, arrangement_.height);
        arranged_ = true;
    }
    for (int texel : arrangement_.emptyTexels)
        arrangedTexels_.set(texel, r, g, b, a);
    return arrangedTexels_;
}

const GlyphTexels& GlyphTexelBuilder::pixelGlyph(int n, const float* values,
                                                 const KeptItems& kept) {
    GlyphTexels& out = arranged(n, 1.0f, 1.0f, 1.0f, 1.0f);
    const int* texelOf = arrangement_.texelOf.data();
    const TexelBytes* table = paletteTexels(true);
    static const TexelBytes kBlack{255, 255, 255, 255};
    for (int i = 0; i < n; ++i)
        out.set(texelOf[i], kept.keeps(i) ? Shown(*palette_, table, values[i], true) : kBlack);
    return out;
}

const GlyphTexels& GlyphTexelBuilder::binaryGlyph(int n, const float* values, const int* itemIds,
                                                  const RankMap* selection) {
    GlyphTexels& out = arranged(n, 1.0f, 1.0f, 1.0f, 1.0f);
    const bool anySelected = itemIds && selection && !selection->empty();
    const int* texelOf = arrangement_.texelOf.data();
    static const TexelBytes kBlue{255, 255, 0, 255};
    static const TexelBytes kLightBlue{TexelByte(0.3f), TexelByte(0.3f), 0, 255};
    static const TexelBytes kRed{0, 255, 255, 255};
    static const TexelBytes kGrey{TexelByte(0.5f), TexelByte(0.5f), TexelByte(0.5f), 255};
    for (int i = 0; i < n; ++i) {
        const bool selected = anySelected && selection->count(itemIds[i]) > 0;
        // Exactly 0.5 and NaN take the lower colour: every item gets a texel of its own.
        const bool upper = values[i] > 0.5f;
        out.set(texelOf[i], selected ? (upper ? kBlue : kLightBlue) : (upper ? kRed : kGrey));
    }
    return out;
}

const GlyphTexels& GlyphTexelBuilder::densityGlyph(int n, const float* values,
                                                   const float* positions, const KeptItems& kept) {
    GlyphTexels& out = densityTexels_;
    out.resize(kDensitySide, kDensitySide);
    out.fill(0.3f, 0.0f, 0.0f, 0.5f); // half-transparent light cyan
    cellCounts_.assign(static_cast<size_t>(kDensitySide) * kDensitySide, 0);
    int keptCount = 0;
    for (int i = 0; i < n; ++i) {
        if (!kept.keeps(i))
            continue;
        ++cellCounts_[static_cast<size_t>(DensityCell(values[i], positions[i]))];
        ++keptCount;
    }
    for (int cell = 0; cell < kDensitySide * kDensitySide; ++cell) {
        const int count = cellCounts_[static_cast<size_t>(cell)];
        if (count == 0)
            continue;
        const float darkness = std::min(1.0f, 10.0f * static_cast<float>(count) / keptCount);
        out.set(cell, darkness, darkness, darkness, 1.0f);
    }
    return out;
}

const GlyphTexels& GlyphTexelBuilder::scatterGlyph(int n, const float* values, const float* x,
                                                   const float* y, const KeptItems& kept) {
    GlyphTexels& out = scatterTexels_;
    const int side = ScatterSide(n);
    out.resize(side, side);
    out.fill(0.0f, 0.0f, 0.0f, 1.0f); // white
    const TexelBytes* table = paletteTexels(false);
    for (int i = 0; i < n; ++i)
        if (kept.keeps(i))
            out.set(ScatterCell(x[i], y[i], side), Shown(*palette_, table, values[i], false));
    return out;
}

template <class CellOfItem>
void GlyphTexelBuilder::maskCells(GlyphTexels& texels, int n, const float* highlight,
                                  const Color& maskColor, float transparency, CellOfItem cellOf) {
    const float alpha = std::clamp(transparency, 0.0f, 1.0f);
    // A cell is masked when every item in it is: an item the mask leaves shows through.
    enum : std::uint8_t { Empty, Masked, Shown };
    std::vector<std::uint8_t> cells(static_cast<size_t>(texels.width) * texels.height, Empty);
    for (int i = 0; i < n; ++i) {
        std::uint8_t& cell = cells[static_cast<size_t>(cellOf(i))];
        if (!(highlight[i] >= 0.5f)) // NaN: not masked
            cell = Shown;
        else if (cell == Empty)
            cell = Masked;
    }
    for (size_t cell = 0; cell < cells.size(); ++cell) {
        if (cells[cell] != Masked)
            continue;
        // Texels hold one minus what they show, so the blend of the shown colours is the
        // same blend of the texels; the cell becomes opaque.
        std::uint8_t* texel = &texels.texels[cell * 4];
        const TexelBytes mask = ShownTexel(maskColor, 1.0f);
        for (int channel = 0; channel < 3; ++channel)
            texel[channel] = TexelByte(alpha * mask[channel] / 255.0f +
                                       (1.0f - alpha) * texel[channel] / 255.0f);
        texel[3] = 255;
    }
}

void GlyphTexelBuilder::maskDensityCells(int n, const float* highlight, const float* values,
                                         const float* positions, const Color& maskColor,
                                         float transparency) {
    maskCells(densityTexels_, n, highlight, maskColor, transparency,
              [&](int i) { return DensityCell(values[i], positions[i]); });
}

void GlyphTexelBuilder::maskScatterCells(int n, const float* highlight, const float* x,
                                         const float* y, const Color& maskColor,
                                         float transparency) {
    const int side = ScatterSide(n);
    maskCells(scatterTexels_, n, highlight, maskColor, transparency,
              [&](int i) { return ScatterCell(x[i], y[i], side); });
}

const GlyphTexels& GlyphTexelBuilder::maskGlyph(int n, const float* highlight,
                                                const Color& maskColor, float transparency) {
    GlyphTexels& out = arranged(n, 0.0f, 0.0f, 0.0f, 0.0f);
    const int* texelOf = arrangement_.texelOf.data();
    const TexelBytes shown = ShownTexel(maskColor, transparency);
    const TexelBytes transparent{0, 0, 0, 0};
    for (int i = 0; i < n; ++i)
        out.set(texelOf[i], highlight[i] >= 0.5f ? shown : transparent); // NaN: transparent
    return out;
}
