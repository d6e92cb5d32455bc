// Times the VaR glyph textures of the first frame after opening 1,000,000 items x 20
// dimensions on a 700 x 800 OpenGL canvas: the texels of the pixel glyphs alone, their upload
// with every mipmap level alone, and both together, several rounds each. Needs a display: run it
// under xvfb-run -a -s "-screen 0 1280x1024x24". An item count may be given as the argument.

#include "display/ColorScheme.h"
#include "display/GlyphTexelBuilder.h"
#include "interface/grcanvas/GlCanvas.h"
#include "support/BenchSupport.h"
#include "support/GlCanvasBench.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDimensions = 20;
constexpr int kRounds = 3;

void Report(int round, const char* what, double seconds) {
    std::printf("round %d  %-44s %8.3f s\n", round, what, seconds);
}

void Measure(GlCanvas& canvas, int items) {
    const std::vector<std::vector<float>> columns = bench::randomColumns(kDimensions, items);
    ColorScheme scheme;
    const ColorMap* palette = scheme.map(ColorScheme::Palette, 0);
    std::printf("%d glyphs of %d items, spiral arrangement\n", kDimensions, items);

    for (int round = 1; round <= kRounds; ++round) {
        GlyphTexelBuilder builder(PixelStyle::Spiral, palette);
        auto start = bench::Clock::now();
        for (const auto& column : columns)
            builder.pixelGlyph(items, column.data());
        Report(round, "texels alone", bench::secondsSince(start));

        const GlyphTexels& last = builder.pixelGlyph(items, columns.back().data());
        start = bench::Clock::now();
        for (int id = 0; id < kDimensions; ++id)
            canvas.createByteImageTexture(TextureLayer::VarGlyphs, id, last.width, last.height,
                                          last.data());
        glFinish();
        Report(round, "upload with mipmaps alone", bench::secondsSince(start));
        canvas.clearImageTextures(TextureLayer::VarGlyphs);

        start = bench::Clock::now();
        for (int id = 0; id < kDimensions; ++id) {
            const GlyphTexels& texels = builder.pixelGlyph(items, columns[id].data());
            canvas.createByteImageTexture(TextureLayer::VarGlyphs, id, texels.width, texels.height,
                                          texels.data());
        }
        glFinish();
        Report(round, "texels and upload: the glyph stage", bench::secondsSince(start));
        canvas.clearImageTextures(TextureLayer::VarGlyphs);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
    return bench::RunOnGlCanvas(argc, argv, "VaR texture benchmark", [items](GlCanvas& canvas) {
        std::printf("renderer: %s\n", bench::glRenderer());
        Measure(canvas, items);
        std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM"));
        return 0;
    });
}
