// Times opening a generated flat file of 9 items x many dimensions (100,000 unless an argument
// gives the count) in the VaR display on a 700 x 800 OpenGL canvas, its first frame (every
// glyph and label made) and a later one, with the processor time and peak memory they take.
// Needs a display: run it under xvfb-run -a -s "-screen 0 1280x1024x24".

#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/VarDisplay.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/BenchSupport.h"
#include "support/GlCanvasBench.h"

#include <GL/gl.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kItems = 9;

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Report(const char* what, double wallStart, const bench::Clock::time_point& start) {
    std::printf("%-36s %8.3f s wall %8.3f s processor  %8ld kB resident\n", what,
                bench::secondsSince(start), ProcessorSeconds() - wallStart,
                bench::statusKb("VmRSS"));
}

void Measure(GlCanvas& canvas, const std::string& path) {
    DataManager data;
    ModeManager modes;
    modes.setDataManager(&data);
    data.setModeManager(&modes);
    modes.registerDisplay(DisplayMode::Var, [] { return std::make_unique<VarDisplay>(); });
    modes.setMode(&canvas, DisplayMode::Var);
    double processor = ProcessorSeconds();
    auto start = bench::Clock::now();
    if (!data.openDataset(path)) {
        std::fprintf(stderr, "The generated dataset did not open.\n");
        return;
    }
    Report("open the generated dataset", processor, start);
    for (const char* frame : {"first VaR frame", "later VaR frame"}) {
        processor = ProcessorSeconds();
        start = bench::Clock::now();
        canvas.render();
        glFinish();
        Report(frame, processor, start);
    }
    data.reset(); // drops the textures while the canvas is there
}

} // namespace

int main(int argc, char** argv) {
    const int dimensions = argc > 1 ? std::atoi(argv[1]) : 100000;
    return bench::RunOnGlCanvas(argc, argv, "Wide VaR benchmark", [dimensions](GlCanvas& canvas) {
        std::printf("renderer: %s; %d items x %d dimensions\n", bench::glRenderer(), kItems,
                    dimensions);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("wide-var-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        Measure(canvas, bench::writeFlatDataset(folder / "wide.okc", kItems, dimensions));
        std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM"));
        std::filesystem::remove_all(folder);
        return 0;
    });
}
