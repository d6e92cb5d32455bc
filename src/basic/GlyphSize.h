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

// The distortion: the factor by which a selected glyph or thumbnail is enlarged. Its slider's
// left end leaves a selected glyph at its size, the right end makes it kLargestZoom times
// larger; a factor below 1 would shrink, and at 0 hide, the glyph the user picked out.
constexpr float kNoZoom = 1.0f;
constexpr float kLargestZoom = 5.0f;
// The factor at a slider position from 0 to `maximum`, linear from kNoZoom to kLargestZoom;
// positions outside are held at the ends.
float ZoomAtSlider(int position, int maximum);
// The slider position that shows the factor: the nearest one, held to 0 .. `maximum`.
int SliderAtZoom(float zoom, int maximum);

} // namespace GlyphSize
