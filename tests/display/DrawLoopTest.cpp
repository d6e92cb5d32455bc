/*
 * The tests drive a LoggingDisplay, wired to a ModeManager, a DataManager and a RecordingCanvas,
 * through draws, refreshes and builder lookups. They then check the event log and the canvas call
 * list. They cover the order within a frame: layer begin, builder and node creation, label visits
 * and teardown. They also cover which factory each layer type reaches and whether it blends, how
 * attaching and detaching canvases moves the current one, how BuildIterator pairs id lists with
 * element sources and checks record kinds, and how nodes are visited.
 */
#include "DisplayTestSupport.h"

#include "display/BuildIterator.h"
#include "display/ModeManager.h"
#include "manager/LayerType.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DrawLoopTest : public ::testing::Test {
protected:
    // The data manager is wired into the modes and the modes into the display before the canvas is
    // attached.
    DrawLoopTest() {
        modes.setDataManager(&data);
        display.setManager(&modes);
        display.attachCanvas(&canvas);
    }

    Log log;
    DataManager data;
    ModeManager modes;
    RecordingCanvas canvas;
    // This member is declared after log, which it binds by reference, so log is constructed first
    // and destroyed last.
    LoggingDisplay display{log};
};

TEST_F(DrawLoopTest, WithoutADatasetOnlyTheFrameBegins) {
    display.addLayer(LayerType::DimensionLabels);
    // With no dataset open the layers are never walked, yet the canvas still gets its frame setup
    // and clear.
    display.draw(&canvas);
    EXPECT_THAT(log, ElementsAre("beginFrame"));
    EXPECT_THAT(canvas.calls(),
                ElementsAre("setYDown", "setDisplayProjection", "setBackgroundColor", "clear"));
}

TEST_F(DrawLoopTest, LayersDrawInOrderEachWithItsOwnBuilderAndNode) {
    ASSERT_TRUE(data.openDataset(SampleDataset("cars.okc")));
    display.addLayer(LayerType::DimensionLabels);
    display.addLayer(LayerType::ItemRows); // no builder: begun and ended, nothing drawn
    display.addLayer(LayerType::TickLabels);
    // The remove undoes the add just before it, and the second DimensionLabels add makes a
    // separate layer, so the layers drawn are labels, item rows, labels and layout.
    display.removeLayer(LayerType::TickLabels);
    display.removeLayer(LayerType::Bins); // none of that type: nothing changes
    display.addLayer(LayerType::DimensionLabels);
    display.addLayer(LayerType::Layout);
    display.draw(&canvas);

    // The log is built in pieces so that the second label layer can reuse the builder, node and
    // eight label entries of the first.
    Log expected = {"beginFrame", "beginLayer 251", "create label builder", "create node"};
    for (const char* name : {"Miles_per_Gallon", "Cylinders", "Displacement", "Horsepower",
                             "Weight_in_lbs", "Acceleration", "Year", "Origin"})
        expected.push_back(std::string("label ") + name);
    // begin() + 2 skips beginFrame and the first beginLayer, so the copy runs from "create label
    // builder" to the last label.
    const Log labels(expected.begin() + 2, expected.end());
    // Each label layer deletes its node before its builder and both before endLayer; the item-row
    // layer logs its factory call with variant 0 and source 0.
    expected.insert(expected.end(),
                    {"delete node", "delete label builder", "endLayer 251", "beginLayer 2",
                     "item builder 00", "endLayer 2", "beginLayer 251"});
    expected.insert(expected.end(), labels.begin(), labels.end());
    expected.insert(expected.end(), {"delete node", "delete label builder", "endLayer 251",
                                     "beginLayer 7", "endLayer 7"});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(canvas.calls().back(), "drawLabel Origin");
    EXPECT_EQ(canvas.recordingPainter().calls().back().color.b, 1.0f); // white labels
}

TEST_F(DrawLoopTest, HiddenLayersAreSkippedEntirely) {
    ASSERT_TRUE(data.openDataset(SampleDataset("cars.okc")));
    display.addLayer(LayerType::TickMarks);
    display.addLayer(LayerType::DimensionLabels);
    display.setLayerHidden(LayerType::DimensionLabels, true);
    display.draw(&canvas);
    // The hidden label layer logs neither beginLayer nor endLayer, while the visible tick-mark
    // layer is still begun and ended.
    EXPECT_THAT(log, ElementsAre("beginFrame", "beginLayer 253", "endLayer 253"));
}

// Every builder factory, saying which was called.
struct LoggingFactories : Display {
    // Each factory logs its name and returns a default-built builder of the requested base kind,
    // so createBuilder returns non-null exactly when a factory was reached.
    template <class Builder> std::unique_ptr<Builder> make(const std::string& what) {
        log.push_back(what);
        return std::make_unique<Builder>();
    }
    std::unique_ptr<ItemBuilderBase> createItemBuilder(DisplayData*, RowSource source,
                                                       RowVariant variant) override {
        return make<ItemBuilderBase>("item " + std::to_string(variant == RowVariant::Variant) +
                                     std::to_string(source == RowSource::Clusters));
    }
    std::unique_ptr<BinBuilderBase> createBinBuilder(DisplayData*) override {
        return make<BinBuilderBase>("bin");
    }
    std::unique_ptr<LayoutBuilderBase> createLayoutBuilder() override {
        return make<LayoutBuilderBase>("layout");
    }
    std::unique_ptr<GlyphBuilderBase> createGlyphBuilder(DisplayData*) override {
        return make<GlyphBuilderBase>("glyph");
    }
    std::unique_ptr<GlyphBuilderBase> createMaskBuilder(DisplayData*) override {
        return make<GlyphBuilderBase>("mask");
    }
    std::unique_ptr<LabelBuilderBase> createLabelBuilder(DisplayData*) override {
        return make<LabelBuilderBase>("label");
    }
    std::unique_ptr<LabelBuilderBase> createTickLabelBuilder(DisplayData*) override {
        return make<LabelBuilderBase>("tick label");
    }
    std::unique_ptr<LabelBuilderBase> createSegmentBuilder(DisplayData*) override {
        return make<LabelBuilderBase>("segment");
    }
    std::unique_ptr<HistogramBuilderBase> createHistogramBuilder(DisplayData*) override {
        return make<HistogramBuilderBase>("histogram");
    }
    Log log;
};

TEST_F(DrawLoopTest, EachLayerTypeReachesItsFactory) {
    LoggingFactories factories;
    // The codes that layer lists and tests name.
    const int codes[] = {2, 22, 6, 5, 254, 7, 251, 252, 253, 257, 255, 256, 99, 3};
    for (int code : codes) {
        const Layer layer(static_cast<LayerType>(code));
        const auto builder = layer.createBuilder(factories, &data);
        // The log follows code order: 2, 22, 6 and 5 give items 00, 10, 01 and 11, then 254 gives
        // bin and so on to 256, which gives mask; 99 and 3 reach no factory.
        EXPECT_EQ(builder != nullptr, code != 99 && code != 3) << code;
        EXPECT_EQ(layer.isBlended(),
                  code == 5 || code == 6 || code == 251 || code == 252 || code == 257)
            << code;
    }
    EXPECT_THAT(factories.log,
                ElementsAre("item 00", "item 10", "item 01", "item 11", "bin", "layout", "label",
                            "tick label", "segment", "glyph", "histogram", "mask"));
}

TEST_F(DrawLoopTest, RefreshRendersEveryAttachedCanvas) {
    RecordingCanvas second;
    display.attachCanvas(&second);
    // Attaching makes the newest canvas the current one.
    EXPECT_EQ(display.currentCanvas(), &second);
    display.refresh();
    EXPECT_THAT(canvas.calls(), ElementsAre("render"));
    EXPECT_THAT(second.calls(), ElementsAre("render"));
    display.detachCanvas(&second);
    display.detachCanvas(&canvas);
    // Detaching does not change the current canvas, so it still names a canvas that is no longer
    // attached.
    EXPECT_EQ(display.currentCanvas(), &second);
    display.refresh(); // attached to none: nothing happens
    EXPECT_EQ(canvas.calls().size(), 1u);
}

// One element per step, counting the steps.
struct CountingSource : RecordIterator<LabelRecord> {
    explicit CountingSource(int n) : left(n) {}
    // The same record comes back on every step, and isDone turns true as soon as the last element
    // is taken, before next returns null.
    LabelRecord* next() override { return left > 0 ? (--left, &record) : nullptr; }
    bool isDone() override { return left <= 0; }
    int left;
    LabelRecord record;
};

std::vector<std::string> built(NodeBuilder* builder, ItemIterator* source) {
    std::vector<std::string> texts;
    // The walk ends on a null node, and the helper then requires the iterator to report done, so
    // every case checks that both happen together.
    BuildIterator nodes(builder, source);
    while (SceneNode* node = nodes.nextNode())
        texts.push_back(static_cast<LabelNode*>(node)->text());
    EXPECT_TRUE(nodes.isDone());
    return texts;
}

TEST_F(DrawLoopTest, IdListsTakeTheNextElementOnlyWhereAsked) {
    CountingSource one(1);
    one.record.setText("element");
    LoggingBuilder builder(log, "builder");
    // kNextElement takes one element from the source and the other entries fill by id, so {7,
    // next, 9} with one element gives id 7, element, id 9.
    builder.setIdList({7, NodeBuilder::kNextElement, 9});
    EXPECT_THAT(built(&builder, &one), ElementsAre("id 7", "element", "id 9"));
    // Once the list is used up, nextId returns the same value that asks for an element.
    EXPECT_EQ(builder.nextId(), NodeBuilder::kNextElement);
    EXPECT_TRUE(builder.idListDone());

    // A source that runs out leaves the node as the last fill left it.
    CountingSource none(0);
    builder.setIdList({3, NodeBuilder::kNextElement});
    // Both entries return the same node, which is why the step that finds no element still reads
    // "id 3".
    EXPECT_THAT(built(&builder, &none), ElementsAre("id 3", "id 3"));

    CountingSource many(5);
    builder.setIdList({});
    // An empty id list yields nothing even though five elements wait, and so do a null builder, a
    // null source and a builder whose createNode returns null.
    EXPECT_TRUE(built(&builder, &many).empty());
    EXPECT_TRUE(built(nullptr, &many).empty());
    EXPECT_TRUE(built(&builder, nullptr).empty());
    struct : LabelBuilderBase {
        std::unique_ptr<SceneNode> createNode() override { return nullptr; }
    } nodeless;
    EXPECT_TRUE(built(&nodeless, &many).empty());
}

TEST_F(DrawLoopTest, ABuilderOnASourceOfAnotherRecordKindFailsNamingBoth) {
    CountingSource labels(1);
    BinBuilderBase bins;
    try {
        // The record-kind check runs in the constructor, so the mismatch throws before any node is
        // requested.
        BuildIterator nodes(&bins, &labels);
        FAIL() << "a bin builder walked label records";
    } catch (const std::logic_error& failure) {
        EXPECT_THAT(failure.what(), AllOf(HasSubstr("BinRecord"), HasSubstr("LabelRecord")));
    }
    // A source that yields no record pairs with every builder, a builder that reads none
    // with every source.
    ItemIterator nothing;
    EXPECT_NO_THROW(BuildIterator(&bins, &nothing));
    NodeBuilder readsNone;
    EXPECT_NO_THROW(BuildIterator(&readsNone, &labels));
}

TEST_F(DrawLoopTest, NodesCallTheOperationOfTheirKind) {
    LabelNode hidden;
    hidden.setText("hidden");
    hidden.setVisible(false);
    // LoggingDisplay::visitLabel logs before anything else, so an empty log shows that a hidden
    // node never reaches the display's visit.
    hidden.accept(display);
    EXPECT_TRUE(log.empty());

    StructureNode structure;
    structure.setCount(0);
    EXPECT_EQ(structure.count(), 0);
    structure.setCount(3);
    EXPECT_EQ(structure.count(), 3);
    // After setCount(3), index 2 is in range and its flag reads 1 straight away.
    EXPECT_EQ(structure.flag(2), 1);
}

} // namespace
