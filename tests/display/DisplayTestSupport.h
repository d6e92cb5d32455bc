/*
 * These are test doubles for the display code. LoggingDisplay appends a line to a shared string
 * log for each frame start, layer begin and end, label visit, builder factory call and input
 * event. Its label builders and nodes log their creation and destruction. Tests compare the whole
 * log with an expected sequence, so the order of entries is what gets checked. Every double keeps
 * a reference to one Log that the test owns, and that Log must outlive them.
 */
#pragma once

#include "basic/LabelRecord.h"
#include "display/Display.h"
#include "display/GlyphLayout.h"
#include "display/Layer.h"
#include "manager/DataManager.h"
#include "support/RecordingCanvas.h"

#include <memory>
#include <string>
#include <vector>

inline std::string SampleDataset(const char* name) {
    // NURK_SOURCE_DIR must be defined as a macro when the tests are built; sample datasets are
    // read from its data folder.
    return std::string(NURK_SOURCE_DIR) + "/data/" + name;
}

using Log = std::vector<std::string>;

// A label node that says when it goes.
struct LoggingLabelNode : LabelNode {
    explicit LoggingLabelNode(Log& log) : log(log) {}
    // Logging on destruction shows exactly when a layer releases its node compared with its
    // builder.
    ~LoggingLabelNode() override { log.push_back("delete node"); }
    Log& log;
};

// Fills label nodes from the label records of a layer, saying when it comes and goes.
struct LoggingBuilder : LabelBuilderBase {
    LoggingBuilder(Log& log, const std::string& what) : log(log), what(what) {
        log.push_back("create " + what);
    }
    ~LoggingBuilder() override { log.push_back("delete " + what); }
    std::unique_ptr<SceneNode> createNode() override {
        log.push_back("create node");
        return std::make_unique<LoggingLabelNode>(log);
    }
    void fillFromItem(SceneNode& node, LabelRecord& record) override {
        // The cast holds because createNode here makes only LoggingLabelNodes, which are
        // LabelNodes.
        static_cast<LabelNode&>(node).setText(record.text());
    }
    void fillFromId(SceneNode& node, int id) override {
        // Nodes filled from an id read "id N", so tests can tell which path filled a node.
        static_cast<LabelNode&>(node).setText("id " + std::to_string(id));
    }

    Log& log;
    std::string what;
};

// A display that logs its frame, its layers, its builders and the labels it draws; its label
// and tick-label layers draw through logging builders, and it has a glyph layout.
class LoggingDisplay : public Display {
public:
    explicit LoggingDisplay(Log& log, std::string name = "display")
        : log(log), name(std::move(name)) {}

    void beginFrame() override {
        log.push_back("beginFrame");
        // The base is still called after the entry is logged, so the frame's own setup still
        // happens.
        Display::beginFrame();
    }
    void beginLayer(const Layer& layer) override {
        // The layer type is logged as its integer value, so expected logs name layers by number.
        log.push_back("beginLayer " + std::to_string(static_cast<int>(layer.type())));
    }
    void endLayer(const Layer& layer) override {
        log.push_back("endLayer " + std::to_string(static_cast<int>(layer.type())));
    }
    void visitLabel(LabelNode& label) override {
        log.push_back("label " + label.text());
        Display::visitLabel(label);
    }
    std::unique_ptr<LabelBuilderBase> createLabelBuilder(DisplayData*) override {
        return std::make_unique<LoggingBuilder>(log, "label builder");
    }
    std::unique_ptr<LabelBuilderBase> createTickLabelBuilder(DisplayData*) override {
        return std::make_unique<LoggingBuilder>(log, "tick builder");
    }
    std::unique_ptr<ItemBuilderBase> createItemBuilder(DisplayData*, RowSource source,
                                                       RowVariant variant) override {
        // Two digits follow: the variant flag and then the clusters flag, each 1 or 0, so a plain
        // row layer logs "item builder 00".
        log.push_back("item builder " + std::to_string(variant == RowVariant::Variant) +
                      std::to_string(source == RowSource::Clusters));
        return nullptr;
    }
    void mouseDown(Canvas* canvas, int button, Point2d world) override {
        logInput("mouseDown", button, world);
        // Only mouseDown also reaches the base handler; the other input overrides only log.
        Display::mouseDown(canvas, button, world);
    }
    void mouseUp(Canvas*, int button, Point2d world) override {
        logInput("mouseUp", button, world);
    }
    void mouseDoubleClick(Canvas*, int button, Point2d world) override {
        logInput("mouseDoubleClick", button, world);
    }
    // A move involves no button, so -1 takes the button's place in the log line.
    void mouseMove(Canvas*, Point2d world) override { logInput("mouseMove", -1, world); }
    void datasetReset() override { log.push_back(name + " datasetReset"); }
    void dimensionsChanged() override { log.push_back(name + " dimensionsChanged"); }
    void resetLayouts() override { log.push_back(name + " resetLayouts"); }
    GlyphLayout* glyphLayout() override { return &layout; }

    Log& log;
    std::string name;
    // The layout's random source always returns 0.5, so the positions and depths it hands out are
    // the same on every run.
    GlyphLayout layout{[] { return 0.5; }};

private:
    void logInput(const char* what, int button, Point2d world) {
        // Each line is the display's name, the event, the button and then the world point in
        // parentheses.
        log.push_back(name + " " + what + " " + std::to_string(button) + " (" +
                      std::to_string(world.x) + ", " + std::to_string(world.y) + ")");
    }
};
