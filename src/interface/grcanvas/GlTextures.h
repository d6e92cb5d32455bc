#pragma once

#include <cstdint>

// Texture objects of the current OpenGL context.

// A new texture, bound, drawn in the blend environment with linear filtering between the
// nearest mipmap levels and clamped to its edge. Returns its name.
unsigned NewBoundTexture();

// A texture of width x height RGBA texels (row 0 first), of floats or of 8-bit channels (held
// as 8-bit channels), uploaded at its own size with mipmaps reduced here, made by
// NewBoundTexture. Leaves blending on with source alpha and one minus source alpha. Returns the
// texture's name.
unsigned BuildTexture(int width, int height, const float* texels);
unsigned BuildTexture(int width, int height, const std::uint8_t* texels);

void DeleteTexture(unsigned name);
