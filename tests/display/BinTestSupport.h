#pragma once

#include "ImageTestSupport.h" // QueuedAfterPaint

#include "display/BinDisplay.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "manager/DataManager.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingFeedback.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

// The bins of one item, one per dimension.
using BinCoordinates = std::vector<int>;

inline std::vector<PaintCall> ShapesOfKind(const std::vector<PaintCall>& shapes,
                                           PaintCall::Kind kind) {
    std::vector<PaintCall> result;
    std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(result),
                 [kind](const PaintCall& call) { return call.kind == kind; });
    return result;
}

// The bin display on a recording canvas, every bin at depth -1, with a queue of the calls
// meant for after the paint and recorded feedback. Datasets are generated into a temporary
// folder: numeric dimensions "d0", "d1", ... over 0 to 1 with the bin counts asked for, and
// one item in the middle of each bin listed.
class BinDisplayFixture {
public:
    BinDisplayFixture() {
        modes.setDataManager(&data);
        data.setModeManager(&modes);
        modes.registerDisplay(DisplayMode::Bin,
                              [] { return std::make_unique<BinDisplay>([] { return 0.5; }); });
        modes.setMode(&canvas, DisplayMode::Bin);
    }

    BinDisplay& display() { return static_cast<BinDisplay&>(*modes.display(DisplayMode::Bin)); }

    // Writes `<name>.okc` and opens it; a coordinate of -1 writes a value below the range.
    bool openDataset(const std::vector<int>& binCounts, const std::vector<BinCoordinates>& items,
                     const std::string& name = "bins") {
        std::string okc =
            std::to_string(binCounts.size()) + " " + std::to_string(items.size()) + "\n";
        for (size_t i = 0; i < binCounts.size(); ++i)
            okc += "d" + std::to_string(i) + "\n";
        for (int bins : binCounts)
            okc += "0 1 " + std::to_string(bins) + "\n";
        for (const BinCoordinates& item : items) {
            for (size_t i = 0; i < item.size(); ++i) {
                okc += i ? " " : "";
                okc += item[i] < 0 ? "-5" : std::to_string((item[i] + 0.5) / binCounts[i]);
            }
            okc += "\n";
        }
        folder.write(name + ".okc", okc);
        return data.openDataset(folder.path(name + ".okc"));
    }

    // The shapes of the next frame.
    std::vector<PaintCall> drawFrame() {
        canvas.recordingPainter().clearCalls();
        canvas.render();
        return canvas.recordingPainter().shapes();
    }

    TempFolder folder;
    QueuedAfterPaint afterPaint;
    RecordingFeedback feedback;
    DataManager data;
    ModeManager modes;
    RecordingCanvas canvas;
};
