// Times the bin display on a recording canvas (headless, so no GL upload is counted): the
// first frame of a selection, which makes every occupied bin's glyph texture, and the later
// frames, which reuse them. Every frame stacks the items again, as the display does.

#include "basic/UnitRandom.h"
#include "display/BinDisplay.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "manager/DataManager.h"
#include "support/BenchSupport.h"
#include "support/RecordingCanvas.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kItems = 100000;
constexpr int kLaterFrames = 10;

void Report(const char* what, double seconds, int count) {
    std::printf("%-52s %8.3f s  %9.3f ms per frame\n", what, seconds, 1000.0 * seconds / count);
}

// Uniform values over `dimensions` numeric dimensions of 5 bins each.
std::string WriteDataset(const std::filesystem::path& folder, int dimensions) {
    const std::filesystem::path path = folder / ("bins" + std::to_string(dimensions) + ".okc");
    std::ofstream okc(path);
    okc << dimensions << " " << kItems << "\n";
    for (int i = 0; i < dimensions; ++i)
        okc << "d" << i << "\n";
    for (int i = 0; i < dimensions; ++i)
        okc << "0 1 5\n";
    for (int item = 0; item < kItems; ++item) {
        for (int i = 0; i < dimensions; ++i)
            okc << (i ? " " : "") << UnitRandom();
        okc << "\n";
    }
    return path.string();
}

bool TimeSelection(const std::filesystem::path& folder, int dimensions) {
    DataManager data;
    ModeManager modes;
    modes.setDataManager(&data);
    data.setModeManager(&modes);
    modes.registerDisplay(DisplayMode::Bin, [] { return std::make_unique<BinDisplay>(); });
    RecordingCanvas canvas;
    modes.setMode(&canvas, DisplayMode::Bin);
    if (!data.openDataset(WriteDataset(folder, dimensions))) {
        std::fprintf(stderr, "The generated dataset did not open.\n");
        return false;
    }
    bench::resetPeakMemory();
    const std::string label = std::to_string(dimensions) + " dimensions, ";
    auto start = bench::Clock::now();
    modes.notifyDimensionsChanged(); // drops the glyphs and renders
    Report((label + "first frame (glyphs made)").c_str(), bench::secondsSince(start), 1);
    const size_t glyphs = canvas.textureIds(TextureLayer::BinGlyphs).size();
    start = bench::Clock::now();
    for (int frame = 0; frame < kLaterFrames; ++frame)
        canvas.render();
    Report((label + "later frames (glyphs cached)").c_str(), bench::secondsSince(start),
           kLaterFrames);
    std::printf("%zu occupied bins; peak memory while drawing: %ld kB\n", glyphs,
                bench::statusKb("VmHWM"));
    return true;
}

} // namespace

int main() {
    SeedUnitRandom(1);
    char pattern[] = "/tmp/nurk-bin-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "No temporary folder.\n");
        return 1;
    }
    const std::filesystem::path folder(pattern);
    std::printf("%d items\n", kItems);
    const bool done = TimeSelection(folder, 4) && TimeSelection(folder, 6);
    std::filesystem::remove_all(folder);
    return done ? 0 : 1;
}
