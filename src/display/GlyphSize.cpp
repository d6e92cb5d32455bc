/*
 * Converts linearly between slider positions in [0, maximum] and glyph half sizes in [kSmallest,
 * kLargest] or zooms in [kNoZoom, kLargestZoom]. A maximum of zero or less gives the default size
 * or no zoom, and slider position 0.
 */
#include "display/GlyphSize.h"

#include <algorithm>
#include <cmath>

namespace GlyphSize {

float AtSlider(int position, int maximum) {
    if (maximum <= 0)
        return kDefault;
    const float share = static_cast<float>(std::clamp(position, 0, maximum)) / maximum;
    return kSmallest + share * (kLargest - kSmallest);
}

int SliderAt(float halfSize, int maximum) {
    // The negated test also sends NaN to 0; sizes past kLargest land on maximum, and lround rounds
    // a share that ends in one half away from zero.
    if (maximum <= 0 || !(halfSize > kSmallest))
        return 0;
    const float share = (std::min(halfSize, kLargest) - kSmallest) / (kLargest - kSmallest);
    return static_cast<int>(std::lround(share * static_cast<float>(maximum)));
}

float ZoomAtSlider(int position, int maximum) {
    if (maximum <= 0)
        return kNoZoom;
    const float share = static_cast<float>(std::clamp(position, 0, maximum)) / maximum;
    return kNoZoom + share * (kLargestZoom - kNoZoom);
}

int SliderAtZoom(float zoom, int maximum) {
    if (maximum <= 0 || !(zoom > kNoZoom))
        return 0;
    const float share = (std::min(zoom, kLargestZoom) - kNoZoom) / (kLargestZoom - kNoZoom);
    return static_cast<int>(std::lround(share * static_cast<float>(maximum)));
}

} // namespace GlyphSize
