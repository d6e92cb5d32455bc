#pragma once

#include "basic/UnitRandom.h"

#include <cstddef>
#include <vector>

// The rainfall layouts: the reference at the top middle, everything else at a random x and a
// height that falls with its distance d to the reference, scaled by the time s. Computed in
// single precision, as the sliders give s.

// 0.2 s^2 (0.01 - d / 100): 0 for d = 1, 0.2 for d = 0 with s = 10.
inline float DimensionRainfallHeight(float d, float s) {
    return ((0.01f - d / 100.0f) * 0.2f * s) * s;
}

// s^2 (0.01 - d / 100)^2.
inline float ItemRainfallHeight(float d, float s) {
    const float fall = 0.01f - d / 100.0f;
    return s * (fall * fall * s);
}

// Draws further x values until there are n: the ones drawn stay for every later rainfall.
inline void DrawRainfallX(std::vector<float>& x, std::size_t n) {
    while (x.size() < n)
        x.push_back(static_cast<float>(UnitRandom()));
}
