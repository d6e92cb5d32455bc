/*
 * Maps a scalar to a colour under the current mode: the constant base colour, an HLS ramp built
 * from the base colour, grey, a 256-entry table read from a file, or a transfer-function palette.
 * setMode loads or makes what the mode needs before switching. map then clamps the value and reads
 * base_, table_ or palette_, as the mode requires.
 */
#include "display/ColorMap.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN fails the first test and gives 0. In between, the product is truncated, so 0.5 gives 127,
// not 128.
std::uint32_t toByte(float channel) {
    if (!(channel > 0.0f))
        return 0;
    if (channel >= 1.0f)
        return 255;
    return static_cast<std::uint32_t>(channel * 255.0f);
}

float inUnitRange(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace

ColorMap::ColorMap() : base_(0x00FFFFFFu) {
    setMode(Mode::Constant);
}

ColorMap::ColorMap(float red, float green, float blue, float alpha)
    : base_(red, green, blue, alpha) {}

// On a failed table load the return comes before mode_ is written, so the old mode and its table
// stay in use together.
bool ColorMap::setMode(Mode mode) {
    switch (mode) {
    case Mode::MagentaTable:
        if (!loadMagenta())
            return false;
        break;
    case Mode::HeatedObjectTable:
        if (!loadHeatedObject())
            return false;
        break;
    case Mode::TransferPalette:
        table_.reset();
        // A fresh palette each time TransferPalette is chosen, even when the map is already in
        // that mode.
        palette_ = TransferFunction::createPreset2(colorTableSize);
        break;
    default:
        table_.reset();
        break;
    }
    mode_ = mode;
    return true;
}

bool ColorMap::isTabulated() const {
    switch (mode_) {
    case Mode::Lightness:
    case Mode::Saturation:
    case Mode::SaturationLightness:
    case Mode::Grey:
        return false;
    default:
        return true;
    }
}

// Each branch reads the clamped v. Through tableEntry, 0.5 gives 0.5 × 255 = 127.5, which becomes
// entry 127, and 1.0 gives entry 255, the last one.
Color ColorMap::map(float value) const {
    const float v = inUnitRange(value);
    switch (mode_) {
    case Mode::Constant:
        return base_;
    case Mode::Lightness:
    case Mode::Saturation:
    case Mode::SaturationLightness:
        return hlsRamp(v);
    case Mode::Grey:
        return hlsToRgb(HlsColor(240.0, 0.0, v));
    case Mode::MagentaTable:
    case Mode::HeatedObjectTable:
        return (*table_)[tableEntry(v)];
    case Mode::TransferPalette: {
        const int i = tableEntry(v);
        return Color(palette_->sample(i, 0), palette_->sample(i, 1), palette_->sample(i, 2),
                     palette_->sample(i, 3));
    }
    default:
        return Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

// The base colour, quantised to 8 bits a channel, with its saturation and/or lightness
// replaced by the value.
Color ColorMap::hlsRamp(float value) const {
    // The result carries alpha 1 from hlsToRgb, not the base alpha. Lightness replaces only
    // lightness, Saturation only saturation, and SaturationLightness both.
    HlsColor hls = packedToHls(toPacked(base_));
    if (mode_ != Mode::Lightness)
        hls.saturation = value;
    if (mode_ != Mode::Saturation)
        hls.lightness = value;
    return hlsToRgb(hls);
}

void ColorMap::setBaseColor(float red, float green, float blue, float alpha) {
    base_ = Color(red, green, blue, alpha);
}

void ColorMap::invert() {
    base_ = Color(1.0f - base_.r, 1.0f - base_.g, 1.0f - base_.b, base_.a);
}

std::uint32_t ColorMap::toPacked(const Color& color) {
    return toByte(color.a) << 24 | toByte(color.r) << 16 | toByte(color.g) << 8 | toByte(color.b);
}

HlsColor ColorMap::packedToHls(std::uint32_t argb) {
    return rgbToHls(Color(argb));
}

HlsColor ColorMap::rgbToHls(const Color& color) {
    const double red = color.r;
    const double green = color.g;
    const double blue = color.b;
    const double max = max3(red, green, blue);
    const double min = min3(red, green, blue);
    const double lightness = (max + min) / 2.0;
    const double d = max - min;
    // Equal channels are achromatic: hue -1 and saturation 0, so hlsToRgb gives back a grey of
    // this lightness.
    if (std::fabs(d) < 1e-7)
        return HlsColor(-1.0, 0.0, lightness);
    const double saturation = lightness < 0.5 ? d / (max + min) : d / (2.0 - max - min);
    const double rc = (max - red) / d;
    const double gc = (max - green) / d;
    const double bc = (max - blue) / d;
    // Pure red (1, 0, 0): l = 0.5, d = 1, s = 1 / (2 - 1) = 1; rc = 0 and gc = bc = 1, and red is
    // the max, so hue = 0. Pure green gives 2 + 1 - 1 = 2, times 60 = 120.
    double hue = red == max ? bc - gc : green == max ? 2.0 + rc - bc : 4.0 + gc - rc;
    hue *= 60.0;
    if (hue < 0.0)
        hue += 360.0;
    return HlsColor(hue, saturation, lightness);
}

Color ColorMap::hlsToRgb(const HlsColor& hls) {
    const double l = hls.lightness;
    const double s = hls.saturation;
    if (s == 0.0) {
        const float grey = static_cast<float>(l);
        return Color(grey, grey, grey, 1.0f);
    }
    // Back from hue 0, s 1, l 0.5: m2 = 1 and m1 = 0. Red reads hue 120 and gets 1; green reads 0
    // and gets 0; blue reads -120, wrapped to 240, and gets 0. Result (1, 0, 0).
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double m1 = 2.0 * l - m2;
    return Color(static_cast<float>(hlsValue(m1, m2, hls.hue + 120.0)),
                 static_cast<float>(hlsValue(m1, m2, hls.hue)),
                 static_cast<float>(hlsValue(m1, m2, hls.hue - 120.0)), 1.0f);
}

// One wrap each way is enough for a hue in [-1, 360) shifted by ±120.
double ColorMap::hlsValue(double low, double high, double hue) {
    if (hue > 360.0)
        hue -= 360.0;
    if (hue < 0.0)
        hue += 360.0;
    if (hue < 60.0)
        return low + (high - low) * hue / 60.0;
    if (hue < 180.0)
        return high;
    if (hue < 240.0)
        return low + (high - low) * (240.0 - hue) / 60.0;
    return low;
}

double ColorMap::max3(double a, double b, double c) {
    return std::max({a, b, c});
}

double ColorMap::min3(double a, double b, double c) {
    return std::min({a, b, c});
}

bool ColorMap::loadMagenta() {
    return loadTable(magentaFile);
}

bool ColorMap::loadHeatedObject() {
    return loadTable(heatedObjectFile);
}

// table_ is replaced only after a complete read, so a failed load leaves the previous table, or
// none, in place.
bool ColorMap::loadTable(const char* storedName) {
    std::unique_ptr<ColorTable> table = readColorTable(storedName);
    if (!table)
        return false;
    table_ = std::move(table);
    return true;
}
