#pragma once

#include "basic/Color.h"

#include <cstddef>
#include <vector>

// The RGBA float texels of one glyph texture, row 0 first. Textures are drawn in the blend
// environment over an opaque white fragment, so a texel holds one minus the red, green and
// blue it shows, and its alpha as it is: setShown takes the colour to show.
struct GlyphTexels {
    int width = 0;
    int height = 0;
    std::vector<float> texels;

    // A new size leaves the texels undefined; the same size keeps them.
    void resize(int w, int h) {
        width = w;
        height = h;
        texels.resize(static_cast<std::size_t>(w) * h * 4);
    }
    // Stores the texel as it is.
    void set(int texel, float r, float g, float b, float a) {
        float* t = &texels[static_cast<std::size_t>(texel) * 4];
        t[0] = r;
        t[1] = g;
        t[2] = b;
        t[3] = a;
    }
    // Stores the texel that shows the colour, with the given alpha.
    void setShown(int texel, const Color& shown, float alpha) {
        set(texel, 1.0f - shown.r, 1.0f - shown.g, 1.0f - shown.b, alpha);
    }
    void fill(float r, float g, float b, float a) {
        for (int texel = 0; texel < width * height; ++texel)
            set(texel, r, g, b, a);
    }
    const float* data() const { return texels.data(); }
};
