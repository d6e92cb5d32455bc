#pragma once

#include "basic/Color.h"
#include "display/ColorTableFile.h"
#include "display/TransferFunction.h"

#include <algorithm>
#include <cstdint>
#include <memory>

// A colour in hue-lightness-saturation space: hue in degrees [0, 360), or -1 when undefined
// (no saturation).
struct HlsColor {
    double hue = -1.0;
    double saturation = 0.0;
    double lightness = 0.0;

    HlsColor() = default;
    HlsColor(double h, double s, double l) : hue(h), saturation(s), lightness(l) {}
};

// Turns a value in [0,1] into a colour under one of its modes. Values outside [0,1] are taken
// as the nearer end and NaN as 0, so a table or palette is never read outside its entries.
class ColorMap {
public:
    enum class Mode {
        Constant = 0,
        Lightness = 1,
        Saturation = 2,
        SaturationLightness = 3,
        Grey = 4,
        MagentaTable = 5,
        HeatedObjectTable = 6,
        TransferPalette = 7,
    };

    static constexpr const char* magentaFile = "ColorData\\magenta.dat";
    static constexpr const char* heatedObjectFile = "ColorData\\heatedobject.dat";

    // Constant white with alpha 0.
    ColorMap();
    ColorMap(float red, float green, float blue, float alpha);

    // The table modes read their file; when it is missing or malformed this returns false and
    // the map keeps its mode and colours. Entering TransferPalette makes a fresh palette.
    // A value outside the named modes is accepted and maps every value to opaque white.
    bool setMode(Mode mode);
    Mode mode() const { return mode_; }
    Color map(float value) const;
    // Whether map looks its colour up in a table of colorTableSize entries by tableEntry (the
    // table and palette modes) or gives one colour for every value, so that the colours of the
    // entries are all the colours it gives.
    bool isTabulated() const;
    // The entry of a value in a table of colorTableSize colours.
    static int tableEntry(float value) {
        const float v = value > 0.0f ? std::min(value, 1.0f) : 0.0f; // NaN as 0
        return static_cast<int>(v * static_cast<float>(colorTableSize - 1));
    }

    void setBaseColor(float red, float green, float blue, float alpha);
    Color baseColor() const { return base_; }
    bool isConstant() const { return mode_ == Mode::Constant; }
    void invert();

    // Each channel times 255, truncated, as 0xAARRGGBB; channels outside [0,1] are clamped.
    static std::uint32_t toPacked(const Color& color);
    static HlsColor packedToHls(std::uint32_t argb);
    static HlsColor rgbToHls(const Color& color);
    // Alpha 1.
    static Color hlsToRgb(const HlsColor& hls);
    static double hlsValue(double low, double high, double hue);
    static double max3(double a, double b, double c);
    static double min3(double a, double b, double c);

    // Replace the table when the file reads completely; otherwise leave it and return false.
    bool loadMagenta();
    bool loadHeatedObject();

private:
    bool loadTable(const char* storedName);
    Color hlsRamp(float value) const;

    Mode mode_ = Mode::Constant;
    Color base_;
    // Only the table modes hold a table.
    std::unique_ptr<ColorTable> table_;
    // Made when the map first enters TransferPalette and kept when it leaves.
    std::unique_ptr<TransferFunction> palette_;
};
