// Times the VaR glyph textures of 100,000 items x 50 dimensions, headless: first the texel
// builders alone on generated columns (goal: all 50 glyphs under 0.5 s), then whole VaR frames
// of a generated flat dataset on a canvas that keeps no pixels, the first one fetching and
// normalising every column, the later ones drawing the cached textures.

#include "display/ColorScheme.h"
#include "display/DisplayMode.h"
#include "display/GlyphTexelBuilder.h"
#include "display/ModeManager.h"
#include "display/VarDisplay.h"
#include "display/VarLayout.h"
#include "manager/DataManager.h"
#include "support/BenchSupport.h"

#include "NullCanvas.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kItems = 100000;
constexpr int kDimensions = 50;
constexpr int kLaterFrames = 10;

void Report(const char* what, double seconds, const char* goal) {
    std::printf("%-52s %8.3f s   %s\n", what, seconds, goal);
}

void TimeTexelBuilders() {
    // The columns are generated before any timer starts, so their generation is not timed.
    const std::vector<std::vector<float>> columns = bench::randomColumns(kDimensions, kItems);
    ColorScheme scheme;
    const ColorMap* palette = scheme.map(ColorScheme::Palette, 0);
    const std::pair<PixelStyle, const char*> styles[] = {{PixelStyle::Spiral, "spiral"},
                                                         {PixelStyle::Quadrants, "quadrants"},
                                                         {PixelStyle::Vertical, "vertical"},
                                                         {PixelStyle::Horizontal, "horizontal"}};
    for (auto [style, name] : styles) {
        const auto start = bench::Clock::now();
        // The builder is made inside the timed span, so its construction counts toward each
        // style's time.
        GlyphTexelBuilder builder(style, palette);
        // One texel of each glyph is summed and checked below, so every built glyph's result is
        // used.
        double checksum = 0.0;
        for (const auto& column : columns)
            checksum += builder.pixelGlyph(kItems, column.data()).texels[0];
        // The label spells out 50 and 100,000 itself; changing kDimensions or kItems leaves it
        // stale.
        const std::string what = std::string("50 pixel glyphs of 100,000 items, ") + name;
        Report(what.c_str(), bench::secondsSince(start), "goal < 0.5 s");
        if (checksum < 0.0)
            std::printf("unexpected texels\n");
    }
}

void TimeFrames(const std::string& path) {
    DataManager data;
    ModeManager modes;
    modes.setDataManager(&data);
    data.setModeManager(&modes);
    modes.registerDisplay(DisplayMode::Var, [] { return std::make_unique<VarDisplay>(); });
    bench::NullCanvas canvas;
    // The mode is set on the canvas before the dataset opens, the same order the other benchmarks
    // use.
    modes.setMode(&canvas, DisplayMode::Var);

    auto start = bench::Clock::now();
    if (!data.openDataset(path)) {
        std::fprintf(stderr, "The generated dataset did not open.\n");
        return;
    }
    Report("open the generated dataset", bench::secondsSince(start), "");

    start = bench::Clock::now();
    canvas.render();
    Report("first VaR frame (columns fetched, textures built)", bench::secondsSince(start), "");
    // The painter's count keeps growing over all frames, so it is read before the later frames add
    // to it.
    const long firstQuads = canvas.painter_.quads;

    start = bench::Clock::now();
    for (int i = 0; i < kLaterFrames; ++i)
        canvas.render();
    // The total is divided by kLaterFrames to give the mean time of one later frame.
    Report("later VaR frame (cached textures), each", bench::secondsSince(start) / kLaterFrames,
           "");
    std::printf("glyphs drawn per frame: %ld\n", firstQuads);
    // The canvas is declared after the managers, so it is destroyed first. Resetting the data here
    // drops its textures while the canvas still exists.
    data.reset();
}

} // namespace

int main() {
    // No peak reset happens in this program, so the builders' memory counts toward the peak
    // printed at the end.
    TimeTexelBuilders();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("var-glyph-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = bench::writeFlatDataset(folder / "generated.okc", kItems, kDimensions);
    TimeFrames(path);
    std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM"));
    std::filesystem::remove_all(folder);
    return 0;
}
