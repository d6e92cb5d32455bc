#pragma once

// The half size of the VaR glyphs and the image thumbnails, in units of the unit square that
// holds the picture, and how a size slider reaches it. Its left end is the smallest size at
// which a glyph is still drawn a few pixels wide; its right end a glyph half the picture wide,
// which may cover others but fits the canvas.
namespace GlyphSize {

constexpr float kDefault = 0.05f;
constexpr float kSmallest = 0.005f;
constexpr float kLargest = 0.25f;

// The half size at a slider position from 0 to `maximum`, linear from kSmallest to kLargest;
// positions outside are held at the ends.
float AtSlider(int position, int maximum);
// The slider position that shows the half size: the nearest one, held to 0 .. `maximum`.
int SliderAt(float halfSize, int maximum);

} // namespace GlyphSize
