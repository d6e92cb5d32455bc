#pragma once

#include "basic/Color.h"
#include "display/Texture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// One RGBA texel of 8-bit channels, in the order the texture holds them.
using TexelBytes = std::array<std::uint8_t, 4>;

// The texel of 8-bit channels that shows the colour with the given alpha (see GlyphTexels).
inline TexelBytes ShownTexel(const Color& shown, float alpha) {
    return {TexelByte(1.0f - shown.r), TexelByte(1.0f - shown.g), TexelByte(1.0f - shown.b),
            TexelByte(alpha)};
}

// The RGBA texels of one glyph texture, 8 bits a channel, row 0 first. Textures are drawn in the
// blend environment over an opaque white fragment, so a texel holds one minus the red, green and
// blue it shows, and its alpha as it is: setShown takes the colour to show.
struct GlyphTexels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;

    // A new size leaves the texels undefined; the same size keeps them.
    void resize(int w, int h) {
        width = w;
        height = h;
        texels.resize(static_cast<std::size_t>(w) * h * 4);
    }
    void set(int texel, const TexelBytes& value) {
        std::memcpy(&texels[static_cast<std::size_t>(texel) * 4], value.data(), 4);
    }
    // Stores the texel as it is, each channel of 0 to 1 rounded to 8 bits.
    void set(int texel, float r, float g, float b, float a) {
        set(texel, TexelBytes{TexelByte(r), TexelByte(g), TexelByte(b), TexelByte(a)});
    }
    // Stores the texel that shows the colour, with the given alpha.
    void setShown(int texel, const Color& shown, float alpha) {
        set(texel, ShownTexel(shown, alpha));
    }
    void fill(float r, float g, float b, float a) {
        const TexelBytes value{TexelByte(r), TexelByte(g), TexelByte(b), TexelByte(a)};
        for (int texel = 0; texel < width * height; ++texel)
            set(texel, value);
    }
    const std::uint8_t* data() const { return texels.data(); }
};
