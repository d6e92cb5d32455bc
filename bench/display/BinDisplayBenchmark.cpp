// Times the bin display headless, on a canvas that keeps no pixels (so no GL upload or drawing
// is counted): the first frame of a selection, which counts the bins and makes every occupied
// bin's glyph texels, and the later frames, which reuse both.

#include "BinBenchCases.h"
#include "NullCanvas.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main() {
    char pattern[] = "/tmp/nurk-bin-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "No temporary folder.\n");
        return 1;
    }
    const std::filesystem::path folder(pattern);
    bench::NullCanvas canvas;
    const bool done = bench::TimeBinCases(
        canvas, [&canvas] { canvas.render(); }, folder);
    std::filesystem::remove_all(folder);
    return done ? 0 : 1;
}
