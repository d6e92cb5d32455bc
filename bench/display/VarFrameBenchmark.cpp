// Times VaR frames of a generated flat dataset of 100,000 items x 50 dimensions on a 700 x 800
// OpenGL canvas: the first frame, which fetches every column and builds and uploads every glyph
// texture (goal under 2 s on Xvfb's software renderer), and later frames drawing the cached
// textures (goal under 100 ms). Needs a display: run it under
// xvfb-run -a -s "-screen 0 1280x1024x24".

#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/VarDisplay.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/BenchSupport.h"
#include "support/GlCanvasBench.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace {

constexpr int kItems = 100000;
constexpr int kDimensions = 50;
constexpr int kLaterFrames = 10;

double TimedFrame(GlCanvas& canvas) {
    const auto start = bench::Clock::now();
    canvas.render();
    glFinish();
    return bench::secondsSince(start);
}

void Measure(GlCanvas& canvas, const std::string& path) {
    DataManager data;
    ModeManager modes;
    modes.setDataManager(&data);
    data.setModeManager(&modes);
    modes.registerDisplay(DisplayMode::Var, [] { return std::make_unique<VarDisplay>(); });
    modes.setMode(&canvas, DisplayMode::Var);
    const auto start = bench::Clock::now();
    if (!data.openDataset(path)) {
        std::fprintf(stderr, "The generated dataset did not open.\n");
        return;
    }
    std::printf("%-48s %8.3f s\n", "open the generated dataset", bench::secondsSince(start));
    std::printf("%-48s %8.3f s   goal < 2 s\n", "first VaR frame", TimedFrame(canvas));
    double later = 0.0;
    for (int i = 0; i < kLaterFrames; ++i)
        later += TimedFrame(canvas);
    std::printf("%-48s %8.3f ms  goal < 100 ms\n", "later VaR frame (cached textures), each",
                1000.0 * later / kLaterFrames);
    data.reset(); // drops the textures while the canvas is there
}

} // namespace

int main(int argc, char** argv) {
    return bench::RunOnGlCanvas(argc, argv, "VaR frame benchmark", [](GlCanvas& canvas) {
        std::printf("renderer: %s\n", bench::glRenderer());
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                             ("var-frame-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        Measure(canvas, bench::writeFlatDataset(folder / "generated.okc", kItems, kDimensions));
        std::printf("peak memory: %ld kB\n", bench::statusKb("VmHWM"));
        std::filesystem::remove_all(folder);
        return 0;
    });
}
