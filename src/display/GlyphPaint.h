#pragma once

#include "display/DisplayMode.h"
#include "display/Texture.h"

class Canvas;
class GlyphLayout;
class Painter;

// Starts a paint of textured glyphs: y grows downwards (a texture's first texel row lies at its
// top edge), the projection of the display mode, a black background, depth tested and blended.
void BeginGlyphPaint(Canvas& canvas, DisplayMode displayMode);

// A glyph's texture in opaque white over the box of the half sizes around (x, y) at depth z,
// with the layout's frame for the id just in front of it.
void DrawFramedGlyph(Painter& painter, const GlyphLayout& layout, int id, TextureHandle texture,
                     double x, double y, double halfWidth, double halfHeight, double z);
