#pragma once

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/ItemRecord.h"
#include "basic/LayoutRecord.h"
#include "basic/NumericDimension.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/ParallelCoordinatesDisplay.h"
#include "manager/DataManager.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using Rgba = std::array<float, 4>;
inline Rgba RgbaOf(const Color& color) {
    return {color.r, color.g, color.b, color.a};
}

inline std::vector<PaintCall> OfKind(const std::vector<PaintCall>& shapes, PaintCall::Kind kind) {
    std::vector<PaintCall> result;
    std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(result),
                 [kind](const PaintCall& call) { return call.kind == kind; });
    return result;
}

// One drawLabel call with everything it was given.
struct DrawnLabel {
    std::string text;
    float x, y, angle, scale;
};

// A recording canvas that also keeps where and how every label was drawn.
class LabelRecordingCanvas : public RecordingCanvas {
public:
    void drawLabel(const std::string& text, float x, float y, float angle, float scale) override {
        labels.push_back({text, x, y, angle, scale});
        RecordingCanvas::drawLabel(text, x, y, angle, scale);
    }
    std::vector<DrawnLabel> labels;
};

// A dimension set of numeric dimensions over 0..1 with the given ids (-1: no id), owning them.
class OwnedDimensions {
public:
    explicit OwnedDimensions(const std::vector<int>& ids) {
        for (int id : ids) {
            auto dimension = std::make_unique<NumericDimension>();
            dimension->setId(id);
            dimension->setName("d" + std::to_string(id));
            set.add(dimension.get());
            owned_.push_back(std::move(dimension));
        }
    }
    DimensionSet set;

private:
    std::vector<std::unique_ptr<Dimension>> owned_;
};

inline LayoutRecord LayoutOf(DimensionSet& dimensions) {
    return LayoutRecord(&dimensions, false, false, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr);
}

// The parallel-coordinates display of a mode manager on a recording canvas, over a small
// dataset of three numeric dimensions and two items:
//   mpg 10..30, weight 1000..5000, year 70..82;
//   item 0 (20, 3000, 76) normalizes to (0.5, 0.5, 0.5), item 1 (30, 1000, 70) to (1, 0, 0).
class ParallelCoordinatesFixture {
public:
    ParallelCoordinatesFixture() {
        modes.setDataManager(&data);
        data.setModeManager(&modes);
        modes.registerDisplay(DisplayMode::ParallelCoordinates,
                              [] { return std::make_unique<ParallelCoordinatesDisplay>(); });
        modes.setMode(&canvas, DisplayMode::ParallelCoordinates);
    }

    ParallelCoordinatesDisplay& display() {
        return static_cast<ParallelCoordinatesDisplay&>(
            *modes.display(DisplayMode::ParallelCoordinates));
    }

    bool openCars() {
        folder.write("cars.okc", "3 2\nmpg\nweight\nyear\n10 30 5\n1000 5000 5\n70 82 5\n"
                                 "20 3000 76\n30 1000 70\n");
        return data.openDataset(folder.path("cars.okc"));
    }

    // The shapes of the next frame.
    std::vector<PaintCall> drawFrame() {
        canvas.recordingPainter().clearCalls();
        canvas.clearCalls();
        canvas.labels.clear();
        canvas.render();
        return canvas.recordingPainter().shapes();
    }

    Color slot(int index) { return modes.colorScheme()->color(index, 0); }

    TempFolder folder;
    DataManager data;
    ModeManager modes;
    LabelRecordingCanvas canvas;
};
