#pragma once

// Texture objects of the current OpenGL context.

// A new texture, bound, drawn in the blend environment with linear filtering between the
// nearest mipmap levels and clamped to its edge. Returns its name.
unsigned NewBoundTexture();

// A texture of width x height RGBA float texels (row 0 first), uploaded at its own size with
// mipmaps reduced here, made by NewBoundTexture. Leaves blending on with
// source alpha and one minus source alpha. Returns the texture's name.
unsigned BuildTexture(int width, int height, const float* texels);

void DeleteTexture(unsigned name);
