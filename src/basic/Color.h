#pragma once

#include <cstdint>

// An RGBA colour, each channel nominally in [0,1]; opaque white by default.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // From a packed 0xAARRGGBB word, each byte divided by 255.
    explicit Color(std::uint32_t argb)
        : r(channel(argb, 16)), g(channel(argb, 8)), b(channel(argb, 0)), a(channel(argb, 24)) {}

private:
    static float channel(std::uint32_t argb, int shift) {
        return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f;
    }
};
