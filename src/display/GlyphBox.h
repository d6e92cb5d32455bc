#pragma once

// How a glyph texture of `side` by `otherSide` texels fills a box: along its longer side it
// takes the box's half size, along its shorter side a proportional part of it (a square
// texture takes both half sizes).
inline float TextureHalfSize(float half, int side, int otherSide) {
    if (side > otherSide)
        return half;
    return static_cast<float>(side) * half / static_cast<float>(otherSide);
}

// The centre that keeps a box of the half size inside [0, 1].
inline float CentreInsideUnit(float centre, float half) {
    if (centre - half < 0.0f)
        return half;
    if (centre + half > 1.0f)
        return 1.0f - half;
    return centre;
}
