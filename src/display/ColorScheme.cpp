/*
 * Fills a fixed array of colour maps from two tables: slots that every preset colours alike, and
 * slots with one colour per preset. applyPreset always switches the palette slot to
 * TransferPalette and writes the shared slots. For presets 0 to 4 it then writes each row's colour
 * for that preset. A slot in neither table keeps whatever base colour it already has.
 */
#include "display/ColorScheme.h"

#include <cassert>

namespace {

constexpr int kPresetCount = 5;

struct Rgb {
    int r, g, b;
};

// A slot that a preset leaves as it is.
constexpr Rgb kKeep{-1, -1, -1};

struct FixedSlot {
    int slot;
    Rgb rgb;
};

struct PresetSlot {
    int slot;
    Rgb rgb[kPresetCount];
};

// The bin value slots 31 .. 40 and the histogram step slots 56 .. 65, written alike whatever the
// preset.
constexpr FixedSlot kFixedSlots[] = {
    {31, {97, 243, 105}},  {32, {242, 0, 0}},     {33, {242, 242, 0}},   {34, {0, 242, 242}},
    {35, {0, 0, 242}},     {36, {226, 255, 255}}, {37, {255, 226, 255}}, {38, {255, 255, 226}},
    {39, {170, 255, 170}}, {40, {170, 170, 170}}, {56, {255, 255, 229}}, {57, {255, 247, 188}},
    {58, {254, 227, 145}}, {59, {254, 196, 79}},  {60, {254, 153, 41}},  {61, {236, 112, 20}},
    {62, {204, 76, 2}},    {63, {153, 52, 4}},    {64, {102, 37, 6}},    {65, {227, 26, 28}},
};

// clang-format off
constexpr PresetSlot kPresetSlots[] = {
    {0,  {{255, 255, 255}, {0, 0, 0},       {255, 255, 255}, {0, 0, 150},     {72, 176, 0}}},
    {1,  {{0, 0, 0},       {254, 254, 0},   {0, 0, 0},       {255, 254, 254}, {254, 251, 254}}},
    {2,  {{97, 243, 105},  {152, 242, 152}, {0, 0, 0},       {234, 236, 160}, {81, 85, 254}}},
    {3,  {{0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0}}},
    {4,  {{152, 0, 152},   {152, 0, 152},   {152, 0, 152},   {152, 0, 152},   {152, 0, 152}}},
    {5,  {{255, 113, 56},  {246, 164, 48},  {246, 164, 48},  {246, 164, 48},  {246, 164, 48}}},
    {7,  {{227, 26, 28},   {254, 92, 94},   {0, 0, 0},       {255, 254, 254}, {0, 0, 0}}},
    {8,  {{55, 125, 184},  {15, 255, 15},   {15, 255, 15},   {15, 255, 15},   {15, 255, 15}}},
    {9,  {{77, 175, 74},   {15, 15, 255},   {15, 15, 255},   {15, 15, 255},   {15, 15, 255}}},
    {10, {{152, 78, 163},  {15, 15, 255},   {15, 15, 15},    {0, 0, 234},     {15, 15, 255}}},
    {11, {{255, 127, 0},   kKeep,           kKeep,           kKeep,           kKeep}},
    {12, {{255, 255, 51},  kKeep,           kKeep,           kKeep,           kKeep}},
    {13, {{166, 86, 40},   kKeep,           kKeep,           kKeep,           kKeep}},
    {14, {{247, 129, 191}, kKeep,           kKeep,           kKeep,           kKeep}},
    {15, {{153, 153, 153}, kKeep,           kKeep,           kKeep,           kKeep}},
    {16, {{179, 226, 205}, {175, 175, 234}, {218, 218, 218}, {142, 48, 20},   {128, 98, 96}}},
    {17, {{253, 205, 172}, {175, 175, 175}, {175, 175, 175}, {175, 175, 175}, {175, 175, 175}}},
    {18, {{203, 213, 232}, {175, 175, 117}, {175, 175, 117}, {175, 175, 117}, {175, 175, 117}}},
    {19, {{244, 202, 228}, {175, 175, 58},  {216, 214, 158}, {216, 214, 158}, {216, 214, 158}}},
    {20, {{0, 0, 234},     {0, 0, 234},     {254, 254, 254}, {0, 0, 234},     {254, 254, 254}}},
    {21, {{195, 0, 0},     {195, 0, 0},     {254, 254, 254}, {195, 0, 0},     {254, 254, 254}}},
    {22, {{242, 0, 0},     {242, 0, 0},     {254, 0, 0},     {40, 211, 32},   {255, 250, 102}}},
    {23, {{242, 242, 0},   {242, 242, 0},   {254, 254, 0},   {0, 211, 32},    {0, 211, 32}}},
    {24, {{0, 242, 242},   {0, 242, 242},   {0, 254, 254},   {40, 211, 32},   {40, 211, 32}}},
    {25, {{0, 0, 242},     {0, 0, 242},     {0, 0, 254},     {40, 211, 32},   {40, 211, 32}}},
    {26, {{226, 255, 255}, {226, 255, 255}, {226, 255, 255}, {226, 255, 255}, {226, 255, 255}}},
    {27, {{255, 226, 255}, {255, 226, 255}, {255, 226, 255}, {255, 226, 255}, {255, 226, 255}}},
    {28, {{255, 255, 226}, {255, 255, 226}, {255, 255, 226}, {255, 255, 226}, {255, 255, 226}}},
    {29, {{170, 255, 170}, {170, 255, 170}, {170, 255, 170}, {170, 255, 170}, {170, 255, 170}}},
};
// clang-format on

void setOpaque(ColorMap& map, Rgb rgb) {
    // Bytes become [0, 1] with alpha 1: {242, 0, 0} becomes (242/255 ≈ 0.949, 0, 0, 1). The map's
    // mode is not changed.
    map.setBaseColor(rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f);
}

} // namespace

ColorScheme::ColorScheme() {
    applyPreset(0);
}

void ColorScheme::applyPreset(int preset) {
    // Comes first, so the palette slot gets a fresh palette even for a preset out of range. That
    // mode reads no file, so this call succeeds.
    maps_[Palette].setMode(ColorMap::Mode::TransferPalette);
    for (const FixedSlot& fixed : kFixedSlots)
        setOpaque(maps_[fixed.slot], fixed.rgb);
    // A preset out of range stops here, and each per-preset slot keeps what the previous preset or
    // setColor left.
    if (preset < 0 || preset >= kPresetCount)
        return;
    // The rows cover slots 0 .. 5 and 7 .. 29, never palette slot 6. Column preset holds that
    // preset's colour. For preset 2, slot 11 is kKeep, so after the constructor's preset 0 it
    // stays (255, 127, 0).
    for (const PresetSlot& row : kPresetSlots) {
        const Rgb rgb = row.rgb[preset];
        if (rgb.r >= 0)
            setOpaque(maps_[row.slot], rgb);
    }
}

ColorMap* ColorScheme::map(int index, int offset) {
    // index + offset must lie in 0 .. slotCount - 1; for example, Axes + 3 is slot 10. The assert
    // checks this only in builds without NDEBUG.
    assert(index + offset >= 0 && index + offset < slotCount);
    return &maps_[index + offset];
}

const ColorMap* ColorScheme::map(int index, int offset) const {
    assert(index + offset >= 0 && index + offset < slotCount);
    return &maps_[index + offset];
}

void ColorScheme::setColor(int index, int offset, float red, float green, float blue, float alpha) {
    map(index, offset)->setBaseColor(red, green, blue, alpha);
}

void ColorScheme::invertAll() {
    // Every slot, the palette included: each base colour inverts and keeps its alpha. No mode
    // changes, so colours read from a table or the palette stay as they were.
    for (ColorMap& m : maps_)
        m.invert();
}
