#include "basic/GlyphSize.h"

#include <algorithm>
#include <cmath>

namespace GlyphSize {
namespace {

// The value at a slider position from 0 to `maximum`, linear from `low` to `high`; positions
// outside are held at the ends. `none` without a slider range.
float Between(int position, int maximum, float low, float high, float none) {
    if (maximum <= 0)
        return none;
    const float share = static_cast<float>(std::clamp(position, 0, maximum)) / maximum;
    return low + share * (high - low);
}

// The nearest slider position that shows the value, held to 0 .. `maximum` (0 for NaN).
int SliderBetween(float value, int maximum, float low, float high) {
    if (maximum <= 0 || !(value > low))
        return 0;
    const float share = (std::min(value, high) - low) / (high - low);
    return static_cast<int>(std::lround(share * static_cast<float>(maximum)));
}

} // namespace

float AtSlider(int position, int maximum) {
    return Between(position, maximum, kSmallest, kLargest, kDefault);
}

int SliderAt(float halfSize, int maximum) {
    return SliderBetween(halfSize, maximum, kSmallest, kLargest);
}

float ZoomAtSlider(int position, int maximum) {
    return Between(position, maximum, kNoZoom, kLargestZoom, kNoZoom);
}

int SliderAtZoom(float zoom, int maximum) {
    return SliderBetween(zoom, maximum, kNoZoom, kLargestZoom);
}

} // namespace GlyphSize
