#include "interface/grcanvas/GlTextures.h"

#include "display/Mipmaps.h"

#include <GL/gl.h>

unsigned NewBoundTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // To the edge: plain clamping would blend the outer half texel with the border colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

namespace {

// A texture of the level-0 texels and the levels below them, of the channel type given, held
// in the internal format given.
template <class Channel>
unsigned BuildLevels(int width, int height, const Channel* texels, GLint internalFormat,
                     GLenum channelType) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    const unsigned name = NewBoundTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Uploaded at its own size with mipmaps reduced here: GLU's builder drops the last row of
    // many sizes, and the software renderer's own generation costs some sixty times the upload.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, channelType, texels);
    int level = 0;
    for (const auto& reduced : ReducedLevels(width, height, texels))
        glTexImage2D(GL_TEXTURE_2D, ++level, internalFormat, reduced.width, reduced.height, 0,
                     GL_RGBA, channelType, reduced.texels.data());
    glDisable(GL_TEXTURE_2D);
    return name;
}

} // namespace

unsigned BuildTexture(int width, int height, const float* texels) {
    return BuildLevels(width, height, texels, GL_RGBA, GL_FLOAT);
}

unsigned BuildTexture(int width, int height, const std::uint8_t* texels) {
    // The software renderer copies 8-bit texels as they are; float ones it converts one by one.
    return BuildLevels(width, height, texels, GL_RGBA8, GL_UNSIGNED_BYTE);
}

void DeleteTexture(unsigned name) {
    const GLuint texture = name;
    glDeleteTextures(1, &texture);
}
