/*
 * Checks the colour scheme's slots, each read at an index and offset. Construction leaves preset
 * 0's colours, and only the palette slot varies with the value. A preset overwrites just the slots
 * it sets, and inverting every slot keeps alpha. Slots no preset writes hold a fresh map's clear
 * white (1, 1, 1, 0).
 */
#include "display/ColorScheme.h"

#include "ColourTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SlotCase {
    int index;
    int offset;
    Color expected;
};

// Checks each slot and offset, tagging failures with both.
void ExpectSlots(const ColorScheme& scheme, const std::vector<SlotCase>& cases) {
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.index << " + " << c.offset);
        ExpectColor(scheme.color(c.index, c.offset), c.expected);
    }
}

// The slots that the displays read, as preset 0 leaves them.
TEST(ColorScheme, PresetZeroOnConstruction) {
    ColorScheme scheme;
    // Offsets pick entries within a slot: Axes 0 to 5, BinValues and HistogramSteps 0 to 9.
    ExpectSlots(scheme, {
                            {ColorScheme::Background, 0, Rgb255(255, 255, 255)},
                            {ColorScheme::ItemRows, 0, Rgb255(97, 243, 105)},
                            {ColorScheme::ItemRowsVariant, 0, Rgb255(242, 0, 0)},
                            {ColorScheme::ClusterRowsVariant, 0, Rgb255(255, 113, 56)},
                            {ColorScheme::Axes, 0, Rgb255(227, 26, 28)},
                            {ColorScheme::Axes, 1, Rgb255(55, 125, 184)},
                            {ColorScheme::Axes, 2, Rgb255(77, 175, 74)},
                            {ColorScheme::Axes, 3, Rgb255(152, 78, 163)},
                            {ColorScheme::Axes, 4, Rgb255(255, 127, 0)},
                            {ColorScheme::Axes, 5, Rgb255(255, 255, 51)},
                            {ColorScheme::BinValues, 0, Rgb255(97, 243, 105)},
                            {ColorScheme::BinValues, 1, Rgb255(242, 0, 0)},
                            {ColorScheme::BinValues, 2, Rgb255(242, 242, 0)},
                            {ColorScheme::BinValues, 3, Rgb255(0, 242, 242)},
                            {ColorScheme::BinValues, 4, Rgb255(0, 0, 242)},
                            {ColorScheme::BinValues, 5, Rgb255(226, 255, 255)},
                            {ColorScheme::BinValues, 6, Rgb255(255, 226, 255)},
                            {ColorScheme::BinValues, 7, Rgb255(255, 255, 226)},
                            {ColorScheme::BinValues, 8, Rgb255(170, 255, 170)},
                            {ColorScheme::BinValues, 9, Rgb255(170, 170, 170)},
                            {ColorScheme::HistogramSteps, 0, Rgb255(255, 255, 229)},
                            {ColorScheme::HistogramSteps, 1, Rgb255(255, 247, 188)},
                            {ColorScheme::HistogramSteps, 2, Rgb255(254, 227, 145)},
                            {ColorScheme::HistogramSteps, 3, Rgb255(254, 196, 79)},
                            {ColorScheme::HistogramSteps, 4, Rgb255(254, 153, 41)},
                            {ColorScheme::HistogramSteps, 5, Rgb255(236, 112, 20)},
                            {ColorScheme::HistogramSteps, 6, Rgb255(204, 76, 2)},
                            {ColorScheme::HistogramSteps, 7, Rgb255(153, 52, 4)},
                            {ColorScheme::HistogramSteps, 8, Rgb255(102, 37, 6)},
                            {ColorScheme::HistogramSteps, 9, Rgb255(227, 26, 28)},
                            // Never written by a preset.
                            {30, 0, Color(1, 1, 1, 0)},
                            {41, 0, Color(1, 1, 1, 0)},
                            {55, 0, Color(1, 1, 1, 0)},
                        });
}

TEST(ColorScheme, OnlyThePaletteSlotIsNotConstant) {
    ColorScheme scheme;
    // isConstant must be false for the Palette slot and true for every other slot up to slotCount.
    for (int slot = 0; slot < ColorScheme::slotCount; ++slot)
        EXPECT_EQ(scheme.isConstant(slot, 0), slot != ColorScheme::Palette) << "slot " << slot;

    // The palette slot samples the transfer palette like a ColorMap in that mode, so 0.5 gives
    // entry 127.
    EXPECT_EQ(scheme.map(ColorScheme::Palette, 0)->mode(), ColorMap::Mode::TransferPalette);
    auto palette = TransferFunction::createPreset2(256);
    ExpectColor(scheme.mapValue(ColorScheme::Palette, 0, 0.5f), PaletteColor(*palette, 127));
    // A constant slot returns its colour whatever the value.
    for (float v : {0.0f, 0.5f, 1.0f})
        ExpectColor(scheme.mapValue(ColorScheme::Axes, 0, v), Rgb255(227, 26, 28));
    ExpectColor(scheme.mapValue(41, 0, 0.5f), Color(1, 1, 1, 0));
}

// A preset writes only the slots it lists; every preset renews the fixed slots.
TEST(ColorScheme, PresetsWriteOnlyTheirSlots) {
    ColorScheme scheme;
    // The arguments are slot, offset, red, green, blue and alpha: BinValues 0 becomes clear black
    // and slot 41 opaque black.
    scheme.setColor(ColorScheme::BinValues, 0, 0, 0, 0, 0);
    scheme.setColor(41, 0, 0, 0, 0, 1);
    scheme.applyPreset(3);
    // Preset 3 sets Background, ItemRowsVariant and Axes 3. It rewrites BinValues 0 to preset 0's
    // colour. Slot 41, which no preset writes, keeps the opaque black set above.
    ExpectSlots(scheme, {
                            {ColorScheme::Background, 0, Rgb255(0, 0, 150)},
                            {ColorScheme::ItemRowsVariant, 0, Rgb255(40, 211, 32)},
                            {ColorScheme::Axes, 3, Rgb255(0, 0, 234)},
                            // Kept from preset 0.
                            {ColorScheme::Axes, 4, Rgb255(255, 127, 0)},
                            {ColorScheme::BinValues, 0, Rgb255(97, 243, 105)},
                            {41, 0, Color(0, 0, 0, 1)},
                        });

    // Preset 5 rewrites the cleared HistogramSteps 9. Background keeps preset 3's colour, so
    // preset 5 does not set it.
    scheme.setColor(ColorScheme::HistogramSteps, 9, 0, 0, 0, 0);
    scheme.applyPreset(5);
    ExpectSlots(scheme, {
                            {ColorScheme::Background, 0, Rgb255(0, 0, 150)},
                            {ColorScheme::HistogramSteps, 9, Rgb255(227, 26, 28)},
                        });
}

TEST(ColorScheme, InvertAllKeepsAlpha) {
    ColorScheme scheme;
    scheme.invertAll();
    // Each channel becomes one minus itself: Axes 0 goes from (227, 26, 28) to (28, 229, 227), and
    // slot 41's alpha of 0 stays 0.
    ExpectSlots(scheme, {
                            {ColorScheme::Background, 0, Color(0, 0, 0, 1)},
                            {ColorScheme::Axes, 0, Rgb255(28, 229, 227)},
                            {41, 0, Color(0, 0, 0, 0)},
                        });
}

} // namespace
