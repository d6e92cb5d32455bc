#pragma once

#include "DisplayTestSupport.h"

#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/VarDisplay.h"
#include "display/WindowLinks.h"
#include "support/RecordingCanvas.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

// Records what the displays ask of the windows, as texts such as "sample Weight".
struct RecordingLinks : WindowLinks {
    void selectSampleDimension(const std::string& name) override {
        calls.push_back("sample " + name);
    }
    void selectOrderDimension(const std::string& name) override {
        calls.push_back("order " + name);
    }
    void selectSampleImage(const std::string& name) override { calls.push_back("image " + name); }
    void openImageViewer(const std::string& path) override { calls.push_back("viewer " + path); }
    void openVideoWall(const std::vector<std::string>& paths) override {
        calls.push_back("videos " + std::to_string(paths.size()));
        videoPaths = paths;
    }
    std::vector<std::string> calls;
    std::vector<std::string> videoPaths;
};

// A VaR display on a recording canvas, with the mode manager, the data manager and recording
// window links linked as the program links them. Glyphs met for the first time lie at depth
// -1.0. Destroyed data manager first, so that nothing it tells reaches a dead display.
class VarFixture {
public:
    VarFixture() {
        modes.setDataManager(&data);
        modes.setWindowLinks(&links);
        data.setModeManager(&modes);
        modes.registerDisplay(DisplayMode::Var,
                              [] { return std::make_unique<VarDisplay>([] { return 0.5; }); });
        modes.setMode(&canvas, DisplayMode::Var);
        var = static_cast<VarDisplay*>(modes.display(DisplayMode::Var));
    }

    bool open(const std::string& path) { return data.openDataset(path); }
    // Renders one frame and returns the shapes it drew; the canvas's calls are those of the
    // frame.
    std::vector<PaintCall> frame() {
        canvas.clearCalls();
        painter().clearCalls();
        canvas.render();
        return painter().shapes();
    }
    RecordingPainter& painter() { return canvas.recordingPainter(); }
    VarLayout& layout() { return var->layout(); }
    Point2d centre(int id) {
        float x, y;
        layout().position(id, x, y);
        return Point2d(x, y);
    }
    // The canvas calls that start with one of the prefixes, in order.
    std::vector<std::string> calls(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> kept;
        for (const std::string& call : canvas.calls()) {
            for (const std::string& prefix : prefixes) {
                if (call.compare(0, prefix.size(), prefix) == 0) {
                    kept.push_back(call);
                    break;
                }
            }
        }
        return kept;
    }
    // The dimension id of each cached VaR glyph texture, by texture name.
    std::map<unsigned, int> idsByTexture(int layer = TextureLayer::VarGlyphs) {
        std::map<unsigned, int> ids;
        for (int id : canvas.textureIds(layer)) {
            TextureRecord record;
            canvas.findImageTexture(layer, id, record);
            ids[record.name.texture()] = id;
        }
        return ids;
    }

    RecordingCanvas canvas;
    RecordingLinks links;
    ModeManager modes;
    DataManager data;
    VarDisplay* var = nullptr;
};

// A flat dataset of six named video clips in the folder "videos\" beside it: a numeric value
// and a date, the class dimension of the class histograms.
inline std::string WriteClipDataset(const std::string& folder) {
    const std::string path = folder + "/clips.okc";
    std::ofstream out(path);
    out << "2 6 videos\\\n"
           "Value\n"
           "T: Day\n"
           "0 10 5\n"
           "01/01/2000 01/31/2000 5\n"
           "clip1.avi 6 01/01/2000\n"
           "clip2.avi 7 01/08/2000\n"
           "clip3.avi 8 01/15/2000\n"
           "clip4.avi 9 01/22/2000\n"
           "clip5.avi 10 01/29/2000\n"
           "clip6.avi 10 01/30/2000\n";
    return path;
}
