// The memory that one large image takes: a dataset of one item whose image is a black PNG of
// side x side pixels (16000 by default, some 250 KB on disk), drawn in the image display on a
// 700 x 800 canvas ("view"), or opened in the image viewer ("viewer"). Prints the peak memory
// of the process after each step and what the user was told. Needs a display: run it under
// xvfb-run -a -s "-screen 0 1280x1024x24", each step in a process of its own so that its peak
// is its own: large_image_benchmark view 16000; large_image_benchmark viewer 16000.

#include "basic/Feedback.h"
#include "display/DisplayMode.h"
#include "display/Displays.h"
#include "display/ModeManager.h"
#include "interface/ImageViewerFrame.h"
#include "interface/WxImageReader.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/BenchSupport.h"
#include "support/BlankPng.h"
#include "support/GlCanvasBench.h"

#include <wx/app.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void PrintPeak(const char* after, double seconds) {
    std::printf("%-40s %7.3f s, peak memory %ld kB\n", after, seconds, bench::statusKb("VmHWM"));
}

void LetToolkitRun() {
    for (int i = 0; i < 5; ++i)
        wxYield();
}

int Run(GlCanvas& canvas, bool viewer, int side) {
    char pattern[] = "/tmp/nurk-large-image-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "No temporary folder.\n");
        return 1;
    }
    const std::filesystem::path folder(pattern);
    std::filesystem::create_directories(folder / "images");
    const std::string image = (folder / "images" / "large.png").string();
    if (!WriteBlankPng(image, side, side)) {
        std::fprintf(stderr, "The image could not be written.\n");
        return 1;
    }
    std::printf("%d x %d PNG of %ju bytes\n", side, side,
                static_cast<std::uintmax_t>(std::filesystem::file_size(image)));
    std::ofstream(folder / "large.okc") << "2 1 images\nx\ny\n0 1 5\n0 1 5\nlarge.png 0.5 0.5\n";
    std::ofstream(folder / "large.ios") << "1\n0.5 0.5\n";
    InstallWxImageSupport();
    InstallFeedback(nullptr); // messages to the standard error stream
    PrintPeak("before reading the image", 0);

    int result = 0;
    auto start = bench::Clock::now();
    if (viewer) {
        ImageViewerFrame* frame = ImageViewerFrame::open(image);
        LetToolkitRun();
        PrintPeak(frame ? "viewer shown" : "viewer refused", bench::secondsSince(start));
        if (frame)
            frame->Destroy();
    } else {
        DataManager data;
        ModeManager modes;
        modes.setDataManager(&data);
        data.setModeManager(&modes);
        RegisterDisplays(modes);
        modes.setMode(&canvas, DisplayMode::Image);
        if (data.openDataset((folder / "large.okc").string())) {
            start = bench::Clock::now();
            canvas.render();
            LetToolkitRun();
            PrintPeak("first image frame", bench::secondsSince(start));
        } else {
            std::fprintf(stderr, "The generated dataset did not open.\n");
            result = 1;
        }
        modes.setMode(&canvas, DisplayMode::None);
    }
    LetToolkitRun();
    std::filesystem::remove_all(folder);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const bool viewer = argc > 1 && std::string(argv[1]) == "viewer";
    const int side = argc > 2 ? std::atoi(argv[2]) : 16000;
    if (argc < 2 || (!viewer && std::string(argv[1]) != "view") || side < 1) {
        std::fprintf(stderr, "usage: %s view|viewer [side]\n", argv[0]);
        return 1;
    }
    return bench::RunOnGlCanvas(1, argv, "large image benchmark", [viewer, side](GlCanvas& canvas) {
        return Run(canvas, viewer, side);
    });
}
