// Times the OpenGL canvas's costly steps on a 700 x 800 canvas: building glyph textures,
// rasterizing label texts, drawing a frame of textured quads and reading a snapshot back.
// Needs a display: run it under xvfb-run -a -s "-screen 0 1280x1024x24".

#include "display/Painter.h"
#include "interface/grcanvas/GlCanvas.h"
#include "support/BenchSupport.h"
#include "support/GlCanvasBench.h"

#include <wx/image.h>

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each of the 500 glyphs gets its own texture. Drawn 25 to a row, they fill 20 rows, which matches
// the y divisor used below.
constexpr int kGlyphs = 500;
constexpr int kGlyphSide = 64;
constexpr int kLabels = 500;
constexpr int kFrames = 20;

// Prints the total and the mean per unit. For example, 2 s over 500 textures prints 4.000 ms per
// texture.
void Report(const char* what, double seconds, int count, const char* unit) {
    std::printf("%-40s %8.3f s  %9.3f ms per %s\n", what, seconds, 1000.0 * seconds / count, unit);
}

void Measure(GlCanvas& canvas) {
    // A single 64 x 64 RGBA float buffer (16,384 floats) holds the texels that every glyph texture
    // is built from.
    std::vector<float> texels(static_cast<size_t>(kGlyphSide) * kGlyphSide * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<float>(i % 97) / 97.0f;

    auto start = bench::Clock::now();
    std::vector<TextureHandle> names;
    for (int id = 0; id < kGlyphs; ++id)
        names.push_back(canvas.createImageTexture(TextureLayer::VarGlyphs, id, kGlyphSide,
                                                  kGlyphSide, texels.data()));
    // Waits for the queued OpenGL work to complete, so the upload cost falls inside the timed
    // span.
    glFinish();
    Report("glyph textures 64x64 built", bench::secondsSince(start), kGlyphs, "texture");

    start = bench::Clock::now();
    for (int i = 0; i < kLabels; ++i)
        canvas.textTexture("dimension " + std::to_string(i));
    glFinish();
    Report("label texts rasterized", bench::secondsSince(start), kLabels, "label");

    start = bench::Clock::now();
    // Each frame redoes the full setup of projection, clear, view transform and painter state, so
    // that setup is part of the per-frame time.
    for (int frame = 0; frame < kFrames; ++frame) {
        canvas.setYDown();
        canvas.setDisplayProjection();
        canvas.clear();
        canvas.applyViewTransform();
        Painter& painter = canvas.painter();
        painter.setBlending(true);
        painter.setDepthTest(true);
        painter.clearDepthBuffer();
        painter.setColor(Color(1, 1, 1, 1));
        for (int id = 0; id < kGlyphs; ++id) {
            // Id 26 lands at x 0.04 and y 0.05. Each quad is 0.06 on a side, so it overlaps its
            // neighbours, and every quad is drawn at depth -1.0.
            const double x = (id % 25) / 25.0, y = (id / 25) / 20.0;
            painter.drawTexturedQuad(names[id], WorldRect{x, y, x + 0.06, y + 0.06}, -1.0);
        }
        glFinish();
    }
    Report("frames of 500 glyph quads drawn", bench::secondsSince(start), kFrames, "frame");

    start = bench::Clock::now();
    // The snapshots are timed as a separate run, after the frame loop has finished.
    for (int i = 0; i < kFrames; ++i)
        canvas.snapshot();
    Report("snapshots read back (700x800)", bench::secondsSince(start), kFrames, "snapshot");
}

} // namespace

int main(int argc, char** argv) {
    return bench::RunOnGlCanvas(argc, argv, "canvas benchmark", [](GlCanvas& canvas) {
        std::printf("renderer: %s, %d-bit depth buffer\n", bench::glRenderer(), canvas.depthBits());
        Measure(canvas);
        std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM"));
        return 0;
    });
}
