// Times the bin display on a 700 x 800 OpenGL canvas, texture uploads and drawing included:
// the first frame of a selection and the later frames, which draw the cached glyphs (goal
// under 30 ms at 6 dimensions). Needs a display: run it under
// xvfb-run -a -s "-screen 0 1280x1024x24".

#include "BinBenchCases.h"

#include "interface/grcanvas/GlCanvas.h"
#include "support/BenchSupport.h"
#include "support/GlCanvasBench.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

int main(int argc, char** argv) {
    return bench::RunOnGlCanvas(argc, argv, "Bin frame benchmark", [](GlCanvas& canvas) {
        std::printf("renderer: %s\n", bench::glRenderer());
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                             ("bin-frame-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const bool done = bench::TimeBinCases(
            canvas,
            [&canvas] {
                canvas.render();
                glFinish();
            },
            folder);
        std::filesystem::remove_all(folder);
        return done ? 0 : 1;
    });
}
