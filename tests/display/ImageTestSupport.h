#pragma once

#include "basic/AfterPaint.h"
#include "display/DisplayMode.h"
#include "display/ImageDisplay.h"
#include "display/ImageReader.h"
#include "display/ModeManager.h"
#include "display/WindowLinks.h"
#include "manager/DataManager.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingFeedback.h"
#include "support/TempFolder.h"

#include <array>
#include <map>
#include <string>
#include <vector>

using Rgba = std::array<float, 4>;
inline Rgba RgbaOf(const Color& color) {
    return {color.r, color.g, color.b, color.a};
}

// A uniform image of one colour.
inline RgbImage SolidImage(int width, int height, unsigned char red, unsigned char green,
                           unsigned char blue) {
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.rgb.insert(image.rgb.end(), {red, green, blue});
    return image;
}

// Serves the images it was given by path and fails with the faults it was given; every other
// path is missing. Logs every read.
class FakeImageReader : public ImageReader {
public:
    ImageReadResult read(const std::string& path, RgbImage& image) override {
        reads.push_back(path);
        if (auto fault = faults.find(path); fault != faults.end())
            return fault->second;
        auto found = images.find(path);
        if (found == images.end())
            return {ImageFault::Missing};
        image = found->second;
        return {};
    }

    std::map<std::string, RgbImage> images;
    std::map<std::string, ImageReadResult> faults;
    std::vector<std::string> reads;
};

// Keeps the calls meant for after the paint until the test runs them.
class QueuedAfterPaint {
public:
    QueuedAfterPaint()
        : previous_(InstallAfterPaintPoster(
              [this](AfterPaintCall call) { queue_.push_back(std::move(call)); })) {}
    ~QueuedAfterPaint() { InstallAfterPaintPoster(std::move(previous_)); }

    size_t pending() const { return queue_.size(); }
    void runPending() {
        std::vector<AfterPaintCall> calls;
        calls.swap(queue_);
        for (AfterPaintCall& call : calls)
            call();
    }

private:
    AfterPaintPoster previous_;
    std::vector<AfterPaintCall> queue_;
};

// Records the calls that reach the windows as texts such as "openImageViewer /a/1.png".
class RecordingLinks : public WindowLinks {
public:
    void selectSampleDimension(const std::string& name) override {
        calls.push_back("selectSampleDimension " + name);
    }
    void selectOrderDimension(const std::string& name) override {
        calls.push_back("selectOrderDimension " + name);
    }
    void selectSampleImage(const std::string& name) override {
        calls.push_back("selectSampleImage " + name);
    }
    void openImageViewer(const std::string& path) override {
        calls.push_back("openImageViewer " + path);
    }
    void openVideoWall(const std::vector<std::string>&) override {
        calls.push_back("openVideoWall");
    }

    std::vector<std::string> calls;
};

// One item of a generated dataset: its image file's name and its position.
struct ImageItem {
    std::string name;
    double x, y;
};

// The image display on a recording canvas, with a fake image reader, a queue of calls for
// after the paint, recorded feedback and recorded window links. Datasets are written into a
// temporary folder with their images in its subfolder "images" and their item positions in
// their .ios side file.
class ImageDisplayFixture {
public:
    ImageDisplayFixture() {
        modes.setDataManager(&data);
        data.setModeManager(&modes);
        modes.setWindowLinks(&links);
        modes.registerDisplay(DisplayMode::Image,
                              [] { return std::make_unique<ImageDisplay>([] { return 0.5; }); });
        modes.setMode(&canvas, DisplayMode::Image);
    }

    ImageDisplay& display() {
        return static_cast<ImageDisplay&>(*modes.display(DisplayMode::Image));
    }

    // Writes the dataset `<name>.okc` and opens it.
    bool openDataset(const std::string& name, const std::vector<ImageItem>& items) {
        std::string okc = "2 " + std::to_string(items.size()) + " images\nx\ny\n0 1 5\n0 1 5\n";
        std::string ios = std::to_string(items.size()) + "\n";
        for (const ImageItem& item : items) {
            okc += item.name + " " + std::to_string(item.x) + " " + std::to_string(item.y) + "\n";
            ios += std::to_string(item.x) + " " + std::to_string(item.y) + "\n";
        }
        folder.write(name + ".okc", okc);
        folder.write(name + ".ios", ios);
        return data.openDataset(folder.path(name + ".okc"));
    }
    std::string imagePath(const std::string& name) const { return folder.path("images/" + name); }
    void addImage(const std::string& name, const RgbImage& image) {
        reader.images[imagePath(name)] = image;
    }

    // The shapes of the next frame.
    std::vector<PaintCall> drawFrame() {
        canvas.recordingPainter().clearCalls();
        canvas.render();
        return canvas.recordingPainter().shapes();
    }

    TempFolder folder;
    FakeImageReader reader;
    ScopedImageReader installedReader{reader};
    QueuedAfterPaint afterPaint;
    RecordingFeedback feedback;
    RecordingLinks links;
    DataManager data;
    ModeManager modes;
    RecordingCanvas canvas;
};
