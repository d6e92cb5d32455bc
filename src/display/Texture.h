#pragma once

#include <cstdint>

// The image-texture caches of a canvas, one per kind of glyph, each keyed by an id.
namespace TextureLayer {
constexpr int VarGlyphs = 0;       // dimension id; id -1 is the mask glyph
constexpr int ImageThumbnails = 1; // item id
constexpr int BinGlyphs = 2;       // bin id
constexpr int HistogramGlyphs = 3; // dimension id
constexpr int Count = 4;
} // namespace TextureLayer

// A glyph packed into an atlas of a canvas (display/GlyphAtlasPacking.h). The default is no
// glyph.
struct AtlasHandle {
    int slot = -1;

    bool valid() const { return slot >= 0; }
    friend bool operator==(AtlasHandle a, AtlasHandle b) { return a.slot == b.slot; }
    friend bool operator!=(AtlasHandle a, AtlasHandle b) { return !(a == b); }
};

// What a painter draws a textured quad with: a texture of its own, by the name the canvas's
// graphics library gave it, or a glyph in one of the canvas's atlas pages. The default is no
// texture, which draws nothing.
class TextureHandle {
public:
    TextureHandle() = default;
    // Name 0, no texture of the graphics library, is no texture here either.
    static TextureHandle ofTexture(unsigned name) {
        return name == 0 ? TextureHandle() : TextureHandle(Kind::Texture, name);
    }
    static TextureHandle ofAtlasGlyph(AtlasHandle glyph) {
        return glyph.valid() ? TextureHandle(Kind::AtlasGlyph, static_cast<unsigned>(glyph.slot))
                             : TextureHandle();
    }

    bool isNone() const { return kind_ == Kind::None; }
    bool isAtlasGlyph() const { return kind_ == Kind::AtlasGlyph; }
    // The texture's own name; 0 for an atlas glyph and for no texture.
    unsigned texture() const { return kind_ == Kind::Texture ? value_ : 0; }
    // The atlas glyph; no glyph for the other kinds.
    AtlasHandle atlasGlyph() const {
        return isAtlasGlyph() ? AtlasHandle{static_cast<int>(value_)} : AtlasHandle();
    }

    friend bool operator==(TextureHandle a, TextureHandle b) {
        return a.kind_ == b.kind_ && a.value_ == b.value_;
    }
    friend bool operator!=(TextureHandle a, TextureHandle b) { return !(a == b); }

private:
    enum class Kind : unsigned char { None, Texture, AtlasGlyph };
    TextureHandle(Kind kind, unsigned value) : kind_(kind), value_(value) {}

    Kind kind_ = Kind::None;
    unsigned value_ = 0;
};

// One cached texture: what draws it, its texture size and the size of what it shows, in texels.
// Textures are RGBA, of floats or of 8-bit channels, drawn in the blend environment over an
// opaque white fragment, so a texel holds one minus the red, green and blue it shows, and its
// alpha as it is.
struct TextureRecord {
    TextureHandle name;
    int textureWidth = 0;
    int textureHeight = 0;
    int contentWidth = 0;
    int contentHeight = 0;
};

// The smallest power of two not below n (1 for n up to 1): the sides of a texture that holds n
// texels in a row.
inline int PowerOfTwoAtLeast(int n) {
    int power = 1;
    while (power < n)
        power *= 2;
    return power;
}

// The nearest whole number to v in [0, 2^22), halves to even (as the graphics library rounds
// float texels to 8-bit ones): adding and taking away 1.5 x 2^23 leaves no fraction in between.
inline int RoundHalfToEven(float v) {
    constexpr float kNoFraction = 12582912.0f;
    return static_cast<int>((v + kNoFraction) - kNoFraction);
}

// A channel of 0 to 1 as an 8-bit texel channel holds it: times 255, rounded to the nearest;
// values beyond the ends, and NaN, as the nearer end (NaN as 0).
inline std::uint8_t TexelByte(float channel) {
    if (!(channel > 0.0f))
        return 0;
    if (channel >= 1.0f)
        return 255;
    return static_cast<std::uint8_t>(RoundHalfToEven(channel * 255.0f));
}
