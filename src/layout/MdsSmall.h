#pragma once

// Magnitudes at or below this count as zero in the layout's arithmetic: a norm, a scale, an
// angle or a denominator that small is taken as none rather than divided by.
constexpr double kSmall = 1e-8;
