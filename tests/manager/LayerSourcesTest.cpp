#include "ManagerFixtures.h"

#include "basic/BinRecord.h"
#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/HistogramRecord.h"
#include "basic/ItemBlock.h"
#include "basic/ItemRecord.h"
#include "basic/LabelRecord.h"
#include "basic/LayoutRecord.h"
#include "manager/LayerRequest.h"
#include "manager/LayerType.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace {

// The elements of a whole walk over a source, which is kept alive with them: a record stays
// valid only while its iterator lives. Records are refilled, so only the last one of each
// kind holds its own values.
struct Walk {
    explicit Walk(std::unique_ptr<ItemIterator> iterator) : source(std::move(iterator)) {
        while (source && !source->isDone())
            elements.push_back(source->next());
        if (source) {
            EXPECT_EQ(source->next(), nullptr);
        }
    }
    size_t size() const { return elements.size(); }
    bool empty() const { return elements.empty(); }
    // No source at all: the layer draws nothing, not even the ids its builder lists.
    bool missing() const { return !source; }
    template <class Record> Record* last() const {
        auto* record = dynamic_cast<Record*>(elements.back());
        EXPECT_NE(record, nullptr) << "the last element is no " << typeid(Record).name();
        return record;
    }

    std::unique_ptr<ItemIterator> source;
    std::vector<IteratorRecord*> elements;
};

Walk walk(DataManager& manager, LayerType layerType, LayerRequest* request) {
    return Walk(manager.createSource(layerType, request));
}

class LayerSourcesTest : public ::testing::Test, protected ManagerFixture {
protected:
    LayerRequest request;
};

TEST_F(LayerSourcesTest, EachLayerCodeYieldsItsRecords) {
    ASSERT_TRUE(manager.openDataset(SampleDataset("cars.okc")));
    DimensionSet* all = manager.dimensions();

    for (LayerType code : {LayerType::ItemRows, LayerType::ItemRowsVariant}) {
        const Walk rows = walk(manager, code, &request);
        ASSERT_EQ(rows.size(), 392u) << static_cast<int>(code);
        auto* last = rows.last<ItemRecord>();
        EXPECT_EQ(last->itemId(), 391);
        EXPECT_EQ(last->dimensionCount(), 8);
    }

    DimensionSet wanted;
    wanted.add(all->at(3));
    wanted.add(all->at(0));
    request.dimensions = &wanted;
    for (LayerType code : {LayerType::DimensionMasks, LayerType::DimensionGlyphs}) {
        const Walk blocks = walk(manager, code, &request);
        ASSERT_EQ(blocks.size(), 2u) << static_cast<int>(code);
        EXPECT_EQ(blocks.last<ItemBlock>()->dimensionId(), 0);
        EXPECT_EQ(blocks.last<ItemBlock>()->count(), 392);
    }

    const Walk names = walk(manager, LayerType::DimensionLabels, &request);
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names.last<LabelRecord>()->text(), "Origin");
    for (LayerType code : {LayerType::TickLabels, LayerType::TickMarks}) {
        const Walk ticks = walk(manager, code, &request);
        EXPECT_GE(ticks.size(), 16u) << static_cast<int>(code); // at least both ends of every axis
        EXPECT_EQ(ticks.last<LabelRecord>()->id(), 7) << static_cast<int>(code);
    }

    request.positions = LayoutPositions::Dimensions;
    const Walk layout = walk(manager, LayerType::Layout, &request);
    ASSERT_EQ(layout.size(), 1u);
    auto* record = layout.last<LayoutRecord>();
    EXPECT_EQ(record->dimensions(), all);
    EXPECT_TRUE(record->dimensionsWanted());
    EXPECT_FALSE(record->itemsWanted());
    EXPECT_EQ(record->dimensionPositions(), &manager.dimensionPositions());
    EXPECT_EQ(record->itemSelection(), manager.itemSelection());
    EXPECT_EQ(record->labelFilter(), nullptr);

    // No cluster file beside cars.okc: no cluster source. Unknown codes: an empty one.
    for (LayerType code : {LayerType::ClusterRows, LayerType::ClusterRowsVariant})
        EXPECT_TRUE(walk(manager, code, &request).missing()) << static_cast<int>(code);
    for (int code : {0, 3, 99, 258, -1}) {
        const Walk unknown = walk(manager, static_cast<LayerType>(code), &request);
        EXPECT_FALSE(unknown.missing()) << code;
        EXPECT_TRUE(unknown.empty()) << code;
    }
    EXPECT_EQ(wanted.count(), 2);

    // Without a builder there is no request: every code gives an empty source.
    for (LayerType code : {LayerType::ItemRows, LayerType::Layout, LayerType::DimensionLabels})
        EXPECT_TRUE(walk(manager, code, nullptr).empty()) << static_cast<int>(code);
}

TEST_F(LayerSourcesTest, BinsAndClassHistogramsCountEveryItem) {
    ASSERT_TRUE(manager.openDataset(SampleDataset("cars.okc")));
    DimensionSet* all = manager.dimensions();

    // Eight dimensions of five bins make more cells than the bin display draws.
    EXPECT_TRUE(walk(manager, LayerType::Bins, &request).empty());

    DimensionSet two;
    two.add(all->at(0));
    two.add(all->at(7));
    manager.setCurrentDimensions(&two);
    const Walk bins = walk(manager, LayerType::Bins, &request);
    ASSERT_FALSE(bins.empty());
    EXPECT_EQ(bins.last<BinRecord>()->totalItems, 392);
    EXPECT_EQ(bins.last<BinRecord>()->nonEmptyBinCount, static_cast<int>(bins.size()));

    // The model year is the time dimension: appended to the list, it is the class dimension.
    DimensionSet counted;
    counted.add(all->at(1));
    counted.add(all->at(2));
    request.dimensions = &counted;
    const Walk histograms = walk(manager, LayerType::ClassHistograms, &request);
    ASSERT_EQ(counted.count(), 3);
    EXPECT_EQ(counted.at(2), manager.dimensionById(6));
    ASSERT_EQ(histograms.size(), 2u);
    EXPECT_EQ(histograms.last<HistogramRecord>()->dimensionId(), 2);
    EXPECT_EQ(histograms.last<HistogramRecord>()->binCount(), 5);

    // Without a date dimension there is no class dimension: no source, so nothing is drawn.
    ASSERT_TRUE(manager.openDataset(SampleDataset("breast_cancer.okc")));
    DimensionSet one;
    one.add(manager.dimensions()->at(0));
    request.dimensions = &one;
    EXPECT_TRUE(walk(manager, LayerType::ClassHistograms, &request).missing());
}

// Coordinates and item count of each bin, in yield order.
std::vector<std::vector<int>> BinsOf(DataManager& manager, LayerRequest& request) {
    std::vector<std::vector<int>> seen;
    auto source = manager.createSource(LayerType::Bins, &request);
    while (source && !source->isDone()) {
        const auto* bin = dynamic_cast<BinRecord*>(source->next());
        if (!bin)
            break;
        seen.push_back(bin->coordinates);
        seen.back().push_back(bin->itemsInBin);
    }
    return seen;
}

// The bins are counted once and given again to every repaint, until what they were counted
// from changes: the dataset, the list or a dimension's bins.
TEST_F(LayerSourcesTest, BinsAreCountedAgainOnlyWhenWhatTheyCountChanges) {
    ASSERT_TRUE(manager.openDataset(file("a.okc", "2 3\nx\ny\n0 1 2\n0 1 2\n0 0\n0 0\n1 1\n")));
    using Bins = std::vector<std::vector<int>>;
    const Bins first = BinsOf(manager, request);
    EXPECT_EQ(first, (Bins{{1, 1, 1}, {0, 0, 2}}));
    EXPECT_EQ(BinsOf(manager, request), first);

    manager.dimensions()->at(1)->setBinCount(1);
    EXPECT_EQ(BinsOf(manager, request), (Bins{{1, 0, 1}, {0, 0, 2}}));

    DimensionSet backwards;
    backwards.add(manager.dimensions()->at(1));
    backwards.add(manager.dimensions()->at(0));
    manager.setCurrentDimensions(&backwards);
    EXPECT_EQ(BinsOf(manager, request), (Bins{{0, 1, 1}, {0, 0, 2}}));
    manager.setCurrentDimensions(manager.dimensions());

    // A dataset of the same shape, whose lists may take the old one's places.
    ASSERT_TRUE(manager.openDataset(file("b.okc", "2 3\nx\ny\n0 1 2\n0 1 2\n1 0\n1 0\n1 0\n")));
    EXPECT_EQ(BinsOf(manager, request), (Bins{{1, 0, 3}}));
}

TEST_F(LayerSourcesTest, GlyphColumnsHoldTheValuesOfTheItemRows) {
    ASSERT_TRUE(manager.openDataset(SampleDataset("breast_cancer.okc")));
    DimensionSet* all = manager.dimensions();
    DimensionSet backwards; // more dimensions than the column source normalizes in one pass
    for (int i = all->count() - 1; i >= 0; --i)
        backwards.add(all->at(i));
    request.dimensions = &backwards;
    auto columns = manager.createSource(LayerType::DimensionGlyphs, &request);
    std::vector<std::vector<float>> values;
    while (auto* block = dynamic_cast<ItemBlock*>(columns->next()))
        values.emplace_back(block->values(), block->values() + block->count());
    ASSERT_EQ(values.size(), 31u);

    auto rows = manager.createSource(LayerType::ItemRows, &request);
    int item = 0;
    while (auto* row = dynamic_cast<ItemRecord*>(rows->next())) {
        for (int d = 0; d < 31; ++d)
            ASSERT_EQ(values[30 - d][item], static_cast<float>(row->value(0, 0, d))) << d;
        ++item;
    }
    EXPECT_EQ(item, 569);
}

// A cluster file opens with its flat twin's items: the item layers draw them beside the
// cluster rows.
TEST_F(LayerSourcesTest, ClusterDatasetHasClusterRowsAndTheItemsOfItsFlatTwin) {
    file("tree.okc", kTwinOfClusters);
    ASSERT_TRUE(manager.openDataset(file("tree.cg", kClusters)));
    DimensionSet wanted;
    wanted.add(manager.dimensions()->at(1));
    request.dimensions = &wanted;
    for (LayerType code : {LayerType::ItemRows, LayerType::ItemRowsVariant})
        EXPECT_EQ(walk(manager, code, &request).size(), 2u) << static_cast<int>(code);
    const Walk columns = walk(manager, LayerType::DimensionGlyphs, &request);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns.last<ItemBlock>()->count(), 2);

    // Both leaves lie in the colour range: the second cut holds them, the first nothing.
    request.cut = ClusterCut::Second;
    request.clusterRows = ClusterRows::Three;
    for (LayerType code : {LayerType::ClusterRows, LayerType::ClusterRowsVariant}) {
        const Walk nodes = walk(manager, code, &request);
        ASSERT_EQ(nodes.size(), 2u) << static_cast<int>(code);
        EXPECT_DOUBLE_EQ(nodes.last<ItemRecord>()->value(0, 0, 1), 0.8);
    }
    request.cut = ClusterCut::First;
    EXPECT_TRUE(walk(manager, LayerType::ClusterRows, &request).empty());

    EXPECT_EQ(walk(manager, LayerType::Layout, &request).size(), 1u);
    EXPECT_EQ(walk(manager, LayerType::DimensionLabels, &request).size(), 2u);
    EXPECT_EQ(walk(manager, LayerType::TickLabels, &request).size(), 4u);
}

TEST_F(LayerSourcesTest, ClusterRowsOfAFlatDatasetComeFromTheClusterFileBesideIt) {
    file("tree.cg", kClusters);
    ASSERT_TRUE(manager.openDataset(file("tree.okc", kTwinOfClusters)));
    EXPECT_EQ(manager.hierarchy(), nullptr);
    request.cut = ClusterCut::Second;
    EXPECT_EQ(walk(manager, LayerType::ClusterRows, &request).size(), 2u);
    EXPECT_NE(manager.hierarchy(), nullptr);
    EXPECT_EQ(walk(manager, LayerType::ItemRows, &request).size(), 2u);
}

TEST_F(LayerSourcesTest, LayoutSourceRelayoutsOnlyWhatItCanPlace) {
    ASSERT_TRUE(manager.openDataset(file("named.okc", kNamedItems)));
    // Right after an open no position is known: both are computed when wanted.
    EXPECT_TRUE(manager.needsDimensionRelayout());
    EXPECT_TRUE(manager.needsItemRelayout());
    for (int id = 0; id < 3; ++id)
        manager.dimensionPositions()[id] = Point2d(0.1 * id, 0.5);
    EXPECT_FALSE(manager.needsDimensionRelayout());

    // The layouts of selected items have nothing to place while no item is selected: every
    // frame would fetch and scale for nothing.
    for (ItemLayout layout : {ItemLayout::SelectedGrid, ItemLayout::SelectedReMds}) {
        manager.setItemLayout(layout);
        EXPECT_FALSE(manager.needsItemRelayout()) << static_cast<int>(layout);
    }
    manager.itemSelection()->emplace(2, 0);
    EXPECT_TRUE(manager.needsItemRelayout());
    manager.itemPositions()[2] = Point2d(0.5, 0.5);
    EXPECT_FALSE(manager.needsItemRelayout());

    // Layout 3 scales the selected dimensions alone: nothing to place without a selection.
    manager.setDimensionLayout(DimensionLayout::SelectedReMds);
    EXPECT_FALSE(manager.needsDimensionRelayout());
    manager.setSelectionMode(SelectionMode::Manual);
    int index = -1;
    ASSERT_TRUE(manager.setSampleDimensionByName("kind", index));
    EXPECT_TRUE(manager.needsDimensionRelayout());
}

TEST_F(LayerSourcesTest, LayoutSourceTriesARelayoutThatPlacesNothingOnce) {
    ASSERT_TRUE(manager.openDataset(file("named.okc", kNamedItems)));
    // No sample item for the rainfall: the items cannot be placed. The dimensions are scaled
    // by the distances made from the items.
    manager.setItemLayout(ItemLayout::Rainfall);
    request.positions = LayoutPositions::Both;
    const int changes = observer.dimensionChanges;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(walk(manager, LayerType::Layout, &request).size(), 1u);
    EXPECT_EQ(observer.dimensionChanges, changes + 1); // one relayout, not one per frame
    EXPECT_FALSE(manager.needsDimensionRelayout());
    EXPECT_FALSE(manager.needsItemRelayout());
    EXPECT_EQ(manager.dimensionPositions().size(), 3u);
    EXPECT_TRUE(hasFile("named.pos"));

    // What the item layout lacks comes: asking again places the items.
    int index = -1;
    manager.setSampleImageByName("second.jpg", index);
    EXPECT_TRUE(manager.needsItemRelayout());
}

TEST_F(LayerSourcesTest, ItemNamesForTheSampleList) {
    ASSERT_TRUE(manager.openDataset(file("named.okc", kNamedItems)));
    const Walk labels(manager.createItemNameIterator());
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels.last<LabelRecord>()->text(), "third.jpg");
    EXPECT_EQ(labels.last<LabelRecord>()->id(), 2);
    manager.reset();
    EXPECT_TRUE(Walk(manager.createItemNameIterator()).empty());
}

} // namespace
