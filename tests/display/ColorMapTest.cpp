/*
 * Checks the colour map's value-to-colour rules in each mode: a fresh map's constant clear white,
 * lightness and saturation ramps around the base colour's hue, grey, an unknown mode, the transfer
 * palette, and tables read from ColorData files in a working folder. It also checks the HLS
 * conversions, colour packing and inversion. In the cases tested, out-of-range values clamp to the
 * nearer end and NaN maps as 0. A table mode that cannot load leaves the map's mode and table
 * unchanged.
 */
#include "display/ColorMap.h"

#include "ColourTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct MapCase {
    float value;
    Color expected;
};

// Checks each value's colour and tags any failure with the value.
void ExpectMaps(const ColorMap& map, const std::vector<MapCase>& cases) {
    for (const MapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        ExpectColor(map.map(c.value), c.expected);
    }
}

// Builds a map from the base colour and fails the test if the mode cannot be set.
ColorMap InMode(ColorMap::Mode mode, Color base) {
    ColorMap map(base.r, base.g, base.b, base.a);
    EXPECT_TRUE(map.setMode(mode));
    return map;
}

Color Grey(float v) {
    return Color(v, v, v, 1.0f);
}

TEST(ColorMap, FreshMapIsConstantWhiteWithNoAlpha) {
    ColorMap map;
    EXPECT_TRUE(map.isConstant());
    const Color clear(1, 1, 1, 0);
    ExpectMaps(map, {{0.0f, clear}, {0.5f, clear}, {1.0f, clear}, {-3.0f, clear}, {kNaN, clear}});
}

// The ramps take the base colour's hue; the alpha of the base does not carry over.
TEST(ColorMap, HlsRampsOfPureRed) {
    const Color red(1, 0, 0, 0.5f);
    // Lightness ramp: 0 is black, 0.5 the pure hue and 1 white. At 0.25 the lightness is 0.25 at
    // full saturation, giving (0.5, 0, 0).
    ExpectMaps(InMode(ColorMap::Mode::Lightness, red), {{0.0f, Grey(0)},
                                                        {0.25f, Color(0.5f, 0, 0, 1)},
                                                        {0.5f, Color(1, 0, 0, 1)},
                                                        {1.0f, Grey(1)},
                                                        {-0.5f, Grey(0)},
                                                        {1.5f, Grey(1)},
                                                        {kNaN, Grey(0)}});
    // Saturation ramp at lightness 0.5: 0 is mid grey and 0.5 gives (0.75, 0.25, 0.25).
    ExpectMaps(InMode(ColorMap::Mode::Saturation, red), {{0.0f, Grey(0.5f)},
                                                         {0.5f, Color(0.75f, 0.25f, 0.25f, 1)},
                                                         {1.0f, Color(1, 0, 0, 1)},
                                                         {2.0f, Color(1, 0, 0, 1)},
                                                         {kNaN, Grey(0.5f)}});
    // Lightness and saturation both follow the value. At 0.25 the HLS formulas give m2 = 0.25 ×
    // 1.25 = 0.3125 and m1 = 2 × 0.25 − 0.3125 = 0.1875, so red takes m2 and green and blue take
    // m1.
    ExpectMaps(InMode(ColorMap::Mode::SaturationLightness, red),
               {{0.0f, Grey(0)},
                {0.25f, Color(0.3125f, 0.1875f, 0.1875f, 1)},
                {0.5f, Color(0.75f, 0.25f, 0.25f, 1)},
                {1.0f, Grey(1)},
                {-1.0f, Grey(0)}});
}

TEST(ColorMap, RampsUseTheBaseColourQuantisedToBytes) {
    // 0.999 packs to the byte 254, so the grey's lightness is 254/255.
    ColorMap map = InMode(ColorMap::Mode::Saturation, Color(0.999f, 0.999f, 0.999f, 1));
    ExpectMaps(map, {{0.0f, Grey(254 / 255.0f)}});
}

TEST(ColorMap, GreyAndUnknownModes) {
    ExpectMaps(InMode(ColorMap::Mode::Grey, Color(1, 0, 0, 1)),
               {{0.0f, Grey(0)}, {0.3f, Grey(0.3f)}, {1.0f, Grey(1)}, {7.0f, Grey(1)}});
    // Mode 9 matches no named mode, yet setMode succeeds and every value maps to opaque white.
    ExpectMaps(InMode(static_cast<ColorMap::Mode>(9), Color(1, 0, 0, 0)),
               {{0.0f, Grey(1)}, {0.5f, Grey(1)}});
}

TEST(ColorMap, TransferPaletteSamplesByTruncatedIndex) {
    ColorMap map = InMode(ColorMap::Mode::TransferPalette, Color());
    EXPECT_FALSE(map.isConstant());
    auto palette = TransferFunction::createPreset2(256);
    // The palette index is value × 255, truncated: 0.1 gives 25.5, read as 25, and 0.5 gives
    // 127.5, read as 127.
    ExpectMaps(map, {{0.0f, PaletteColor(*palette, 0)},
                     {0.1f, PaletteColor(*palette, 25)},
                     {0.5f, PaletteColor(*palette, 127)},
                     {1.0f, PaletteColor(*palette, 255)},
                     {-0.5f, PaletteColor(*palette, 0)},
                     {1.5f, PaletteColor(*palette, 255)},
                     {kNaN, PaletteColor(*palette, 0)}});
}

TEST(ColorMap, ColourConversions) {
    HlsColor white = ColorMap::rgbToHls(Color(1, 1, 1, 1));
    // An achromatic colour reports hue -1.
    EXPECT_EQ(white.hue, -1.0);
    EXPECT_EQ(white.saturation, 0.0);
    EXPECT_EQ(white.lightness, 1.0);
    HlsColor blue = ColorMap::rgbToHls(Color(0, 0, 1, 1));
    EXPECT_DOUBLE_EQ(blue.hue, 240.0);
    EXPECT_DOUBLE_EQ(blue.saturation, 1.0);
    EXPECT_DOUBLE_EQ(blue.lightness, 0.5);
    // Hues of 360 and -30 both give the first argument. Hue 30 lies halfway up the first 60
    // degrees, so 0.2 + 0.6 × 30 / 60 = 0.5.
    EXPECT_EQ(ColorMap::hlsValue(0.2, 0.8, 360.0), 0.2);
    EXPECT_EQ(ColorMap::hlsValue(0.2, 0.8, -30.0), 0.2);
    EXPECT_DOUBLE_EQ(ColorMap::hlsValue(0.2, 0.8, 30.0), 0.5);

    // Converting RGB to HLS and back returns the colour.
    for (Color c : {Color(0.2f, 0.4f, 0.8f, 1), Color(0.9f, 0.6f, 0.1f, 1), Grey(0.3f)}) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
        ExpectColor(ColorMap::hlsToRgb(ColorMap::rgbToHls(c)), c);
    }

    EXPECT_EQ(ColorMap::toPacked(Color(1, 0.5f, 0, 1)), 0xFFFF7F00u);
    // Channels outside [0,1] pack as the nearer end, NaN as 0.
    EXPECT_EQ(ColorMap::toPacked(Color(2, -1, kNaN, 0.2f)), 0x33FF0000u);
    HlsColor packed = ColorMap::packedToHls(0xFF0000FFu);
    EXPECT_DOUBLE_EQ(packed.hue, 240.0);
}

TEST(ColorMap, InvertKeepsAlpha) {
    ColorMap map(0.25f, 0.5f, 1.0f, 0.4f);
    map.invert();
    ExpectColor(map.baseColor(), Color(0.75f, 0.5f, 0.0f, 0.4f));
}

class ColorMapTables : public testing::Test {
protected:
    WorkingFolder folder;
};

TEST_F(ColorMapTables, TableModesReadTheirFileFromTheWorkingFolder) {
    // Both table modes read a 256-entry ramp and sample it like the palette, so 0.5 gives entry
    // 127.
    folder.write("ColorData/magenta.dat", RampTable(256));
    folder.write("ColorData/heatedobject.dat", RampTable(256));
    for (ColorMap::Mode mode : {ColorMap::Mode::MagentaTable, ColorMap::Mode::HeatedObjectTable}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ColorMap map = InMode(mode, Color());
        EXPECT_EQ(map.mode(), mode);
        ExpectMaps(map, {{0.0f, RampEntry(0)},
                         {0.5f, RampEntry(127)},
                         {1.0f, RampEntry(255)},
                         {-1.0f, RampEntry(0)},
                         {4.0f, RampEntry(255)},
                         {kNaN, RampEntry(0)}});
    }
}

TEST_F(ColorMapTables, MissingTableLeavesTheMapAsItWas) {
    ColorMap map = InMode(ColorMap::Mode::Grey, Color());
    // With no table files both table modes fail and the grey mode stays.
    EXPECT_FALSE(map.setMode(ColorMap::Mode::MagentaTable));
    EXPECT_FALSE(map.setMode(ColorMap::Mode::HeatedObjectTable));
    EXPECT_EQ(map.mode(), ColorMap::Mode::Grey);
    ExpectMaps(map, {{0.3f, Grey(0.3f)}});
}

// A malformed table is never used in part: the map keeps the table it had.
TEST_F(ColorMapTables, MalformedTableKeepsThePreviousTable) {
    folder.write("ColorData/magenta.dat", RampTable(256));
    // The heated-object file holds 100 entries instead of 256, so loading it fails.
    folder.write("ColorData/heatedobject.dat", RampTable(100));
    ColorMap map = InMode(ColorMap::Mode::MagentaTable, Color());
    EXPECT_FALSE(map.setMode(ColorMap::Mode::HeatedObjectTable));
    EXPECT_FALSE(map.loadHeatedObject());
    EXPECT_EQ(map.mode(), ColorMap::Mode::MagentaTable);
    ExpectMaps(map, {{0.5f, RampEntry(127)}, {1.0f, RampEntry(255)}});
}

} // namespace
