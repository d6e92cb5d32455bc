#pragma once

// The image-texture caches of a canvas, one per kind of glyph, each keyed by an id.
namespace TextureLayer {
constexpr int VarGlyphs = 0;       // dimension id; id -1 is the mask glyph
constexpr int ImageThumbnails = 1; // item id
constexpr int BinGlyphs = 2;       // bin id
constexpr int HistogramGlyphs = 3; // dimension id
constexpr int Count = 4;
} // namespace TextureLayer

// One cached texture: its name, its texture size and the size of what it shows, in texels.
// Textures are RGBA floats drawn in the blend environment over an opaque white fragment, so a
// texel holds one minus the red, green and blue it shows, and its alpha as it is.
struct TextureRecord {
    int name = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    int contentWidth = 0;
    int contentHeight = 0;
};
