/*
 * Generates three datasets of 100,000 items and times the bin display on each, run on a canvas
 * supplied by the caller. TimeBinCases seeds the random values, writes each dataset into the given
 * folder and hands it to TimeCase. TimeCase connects its own DataManager and ModeManager with only
 * the bin display registered, then opens the dataset. It times the first frame and a run of later
 * frames, counts the occupied bins and detaches everything from the canvas before returning.
 */
#include "BinBenchCases.h"

#include "basic/UnitRandom.h"
#include "display/BinDisplay.h"
#include "display/Canvas.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "manager/DataManager.h"
#include "support/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace bench {
namespace {

constexpr int kItems = 100000;
constexpr int kLaterFrames = 10;
constexpr int kCategories = 20000;

// The per-frame figure is the total divided by the frame count, so 0.5 s over 10 frames prints 50
// ms.
void Report(const std::string& what, double seconds, int count) {
    std::printf("%-56s %8.3f s  %9.3f ms per frame\n", what.c_str(), seconds,
                1000.0 * seconds / count);
}

// Uniform values over `dimensions` numeric dimensions of 5 bins each.
std::string WriteNumbers(const std::filesystem::path& folder, int dimensions) {
    const std::filesystem::path path = folder / ("bins" + std::to_string(dimensions) + ".okc");
    std::ofstream okc(path);
    // The header line holds the dimension count and then the item count; one name line per
    // dimension follows.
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

// A nominal of kCategories categories, whose range the items make, and a number of 5 bins.
std::string WriteCategories(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "categories.okc";
    std::ofstream okc(path);
    okc << "2 " << kItems << "\nN: category\nd1\n*\n0 1 5\n";
    for (int item = 0; item < kItems; ++item)
        okc << "c" << item % kCategories << " " << UnitRandom() << "\n";
    return path.string();
}

bool TimeCase(Canvas& canvas, const std::function<void()>& frame, const std::string& path,
              const std::string& label) {
    DataManager data;
    ModeManager modes;
    // The two managers point to each other and the display mode is set before any dataset opens.
    modes.setDataManager(&data);
    data.setModeManager(&modes);
    modes.registerDisplay(DisplayMode::Bin, [] { return std::make_unique<BinDisplay>(); });
    modes.setMode(&canvas, DisplayMode::Bin);
    if (!data.openDataset(path)) {
        std::fprintf(stderr, "The generated dataset %s did not open.\n", path.c_str());
        // Returning false ends the && chain in TimeBinCases, so any case after a failed one is
        // skipped.
        return false;
    }
    // The peak is reset here so that dataset writing and opening do not count in the VmHWM printed
    // below.
    resetPeakMemory();
    auto start = Clock::now();
    modes.notifyDimensionsChanged(); // drops the glyphs
    frame();
    Report(label + ", first frame (glyphs made)", secondsSince(start), 1);
    int bins = 0;
    // Bins are counted after the first frame and outside any timed span; a null iterator leaves
    // the count at 0.
    for (auto counted = data.createBinIterator(); counted && !counted->isDone(); ++bins)
        counted->next();
    // The best frame too: on a busy machine the mean is mostly the other processes' share.
    double total = 0.0, best = 1e9;
    for (int i = 0; i < kLaterFrames; ++i) {
        start = Clock::now();
        frame();
        const double seconds = secondsSince(start);
        total += seconds;
        best = std::min(best, seconds);
    }
    Report(label + ", later frames (glyphs cached)", total, kLaterFrames);
    std::printf("%-56s %9.3f ms\n", (label + ", best later frame").c_str(), 1000.0 * best);
    std::printf("%d occupied bins; peak memory while drawing: %ld kB\n", bins, statusKb("VmHWM"));
    // The data is reset first, then the canvas is forgotten, and then its client is cleared. After
    // that the canvas holds no pointer to this function's ModeManager, which is destroyed on
    // return.
    data.reset(); // drops the textures while the canvas is there
    modes.forgetCanvas(&canvas);
    canvas.setClient(nullptr);
    return true;
}

} // namespace

bool TimeBinCases(Canvas& canvas, const std::function<void()>& frame,
                  const std::filesystem::path& folder) {
    // A fixed seed makes every run write the same values.
    SeedUnitRandom(1);
    std::printf("%d items\n", kItems);
    return TimeCase(canvas, frame, WriteNumbers(folder, 4), "4 dimensions") &&
           TimeCase(canvas, frame, WriteNumbers(folder, 6), "6 dimensions") &&
           TimeCase(canvas, frame, WriteCategories(folder),
                    std::to_string(kCategories) + "-category nominal x 5 bins");
}

} // namespace bench
