// Times the image display with 1,000 thumbnails on a 700 x 800 canvas: reading the images,
// the first frame (every image read, fitted and uploaded) and the later frames (thumbnails
// cached). The item positions come from the dataset's .ios file, so no layout is computed.
// Needs a display: run it under xvfb-run -a -s "-screen 0 1280x1024x24".

#include "display/DisplayMode.h"
#include "display/Displays.h"
#include "display/ModeManager.h"
#include "interface/WxImageReader.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/BenchSupport.h"
#include "support/GlCanvasBench.h"

#include <wx/image.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kItems = 1000;
constexpr int kImageWidth = 320;
constexpr int kImageHeight = 240;
constexpr int kLaterFrames = 20;

void Report(const char* what, double seconds, int count, const char* unit) {
    std::printf("%-44s %8.3f s  %9.3f ms per %s\n", what, seconds, 1000.0 * seconds / count, unit);
}

// kItems items on a 40 x 25 grid, each naming a PNG image of its own colour in "images".
std::string WriteDataset(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "images");
    std::ofstream okc(folder / "thumbnails.okc");
    std::ofstream ios(folder / "thumbnails.ios");
    okc << "2 " << kItems << " images\nx\ny\n0 1 5\n0 1 5\n";
    ios << kItems << "\n";
    wxImage image(kImageWidth, kImageHeight);
    for (int i = 0; i < kItems; ++i) {
        // This places items on a 40 x 25 grid between 0.02 and 0.98. For example, item 41 is in
        // column 1, row 1, giving x ≈ 0.0446 and y = 0.06. Item 999 reaches row 24 and y = 0.98; a
        // kItems above 1,000 would put y past 1.
        const double x = 0.02 + 0.96 * (i % 40) / 39.0, y = 0.02 + 0.96 * (i / 40) / 24.0;
        const std::string name = std::to_string(i) + ".png";
        // The same coordinates go to the .okc and the .ios file, so the stored positions match the
        // items.
        okc << name << " " << x << " " << y << "\n";
        ios << x << " " << y << "\n";
        // One wxImage is reused, and this fill overwrites all of it each time. For example, item
        // 300 gets (44, 52, 60).
        image.SetRGB(wxRect(0, 0, kImageWidth, kImageHeight), i % 256, (7 * i) % 256,
                     (13 * i) % 256);
        // A white band covers the middle third of the rows, from 80 to 159.
        image.SetRGB(wxRect(0, kImageHeight / 3, kImageWidth, kImageHeight / 3), 255, 255, 255);
        image.SaveFile((folder / "images" / name).string(), wxBITMAP_TYPE_PNG);
    }
    return (folder / "thumbnails.okc").string();
}

// Every image is read once into one reused RgbImage before any display opens. This gives a reading
// cost to set beside the first frame's.
void TimeImageReads(const std::filesystem::path& folder) {
    WxImageReader reader;
    RgbImage image;
    const auto start = bench::Clock::now();
    for (int i = 0; i < kItems; ++i)
        reader.read((folder / "images" / (std::to_string(i) + ".png")).string(), image);
    Report("320x240 PNG images read", bench::secondsSince(start), kItems, "image");
}

void TimeFrames(GlCanvas& canvas, ModeManager& modes, DataManager& data) {
    auto start = bench::Clock::now();
    // Each render is followed by glFinish, so the times include the GL work and not just its
    // submission.
    canvas.render();
    glFinish();
    Report("first frame (1,000 thumbnails made)", bench::secondsSince(start), 1, "frame");

    start = bench::Clock::now();
    for (int frame = 0; frame < kLaterFrames; ++frame) {
        canvas.render();
        glFinish();
    }
    Report("later frames (1,000 thumbnails cached)", bench::secondsSince(start), kLaterFrames,
           "frame");

    start = bench::Clock::now();
    data.selectSimilarItems(0.5f); // a new item selection drops the thumbnails
    // The timed span covers both the selection change and the redraw it leads to.
    modes.refreshImage();
    glFinish();
    Report("frame after a layout reset (made again)", bench::secondsSince(start), 1, "frame");
}

int Run(GlCanvas& canvas) {
    char pattern[] = "/tmp/nurk-image-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "No temporary folder.\n");
        return 1;
    }
    const std::filesystem::path folder(pattern);
    // This runs before WriteDataset and TimeImageReads, which both go through wx image code.
    InstallWxImageSupport();
    const std::string dataset = WriteDataset(folder);
    TimeImageReads(folder);

    DataManager data;
    ModeManager modes;
    modes.setDataManager(&data);
    data.setModeManager(&modes);
    RegisterDisplays(modes);
    modes.setMode(&canvas, DisplayMode::Image);
    if (!data.openDataset(dataset)) {
        std::fprintf(stderr, "The generated dataset did not open.\n");
        return 1;
    }
    // The reset comes after the images are written and read, so the printed peak is the drawing's.
    bench::resetPeakMemory();
    TimeFrames(canvas, modes, data);
    std::printf("peak memory while drawing: %ld kB\n", bench::statusKb("VmHWM"));
    // The mode is cleared while the managers and canvas still exist.
    modes.setMode(&canvas, DisplayMode::None);
    std::filesystem::remove_all(folder);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return bench::RunOnGlCanvas(argc, argv, "image display benchmark", [](GlCanvas& canvas) {
        std::printf("renderer: %s\n", bench::glRenderer());
        return Run(canvas);
    });
}
