/*
 * Tests the polylines of the parallel-coordinates display. They check how a PolylineNode bounds
 * its points and rows, which value columns, cluster rows and cut a PolylineBuilder asks for under
 * each band mode, and how rows are coloured and banded. Each test opens the cars dataset through
 * the fixture and makes a builder with display().createItemBuilder. It makes a node with
 * createNode, then fills that node from an ItemRecord, either built from a FakeClusterNode or set
 * value by value, and reads the node's ys and row colours back.
 */
#include "ParallelCoordinatesTestSupport.h"

#include "display/ColorScheme.h"
#include "display/ParallelCoordinatesBuilders.h"
#include "display/PolylineNode.h"
#include "manager/LayerType.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using ::testing::FloatNear;
using ::testing::Pointwise;

// What rowColor gives for a row outside the node: white with zero alpha, unlike the opaque white
// of a row inside it that was never set.
const Rgba kUnset{1, 1, 1, 0};

// Gathers the y of every point of one row in point order, so a whole row can be compared with
// Pointwise.
std::vector<float> Ys(const PolylineNode& node, int row) {
    std::vector<float> ys;
    for (int i = 0; i < node.pointCount(); ++i)
        ys.push_back(node.y(row, i));
    return ys;
}

// A cluster node as the record reads it: per dimension id a mean, a maximum and a minimum.
struct FakeClusterNode {
    // Chooses between a plain leaf line and an inner node that also carries a band of its maximum
    // and minimum.
    bool leaf = false;
    // The radius that the palette colours are looked up by; the tests pass 0.25, 0.75 and NaN.
    double radiusValue = 0.0;
    // Indexed by dimension id with operator[] and no bounds check, so each vector needs an entry
    // for every id that is read. The leaf case leaves maxima and minima empty.
    std::vector<double> means, maxima, minima;
    bool isLeaf() const { return leaf; }
    double radius() const { return radiusValue; }
    double mean(int id) const { return means[id]; }
    double max(int id) const { return maxima[id]; }
    double min(int id) const { return minima[id]; }
};

class PolylineTest : public ::testing::Test, public ParallelCoordinatesFixture {
protected:
    // Fails the test before its body runs if the cars dataset cannot be opened, so every test
    // starts with those dimensions current.
    void SetUp() override { ASSERT_TRUE(openCars()); }

    // createItemBuilder returns a NodeBuilder; the static_cast relies on the display making a
    // PolylineBuilder for these sources. release() passes ownership to the new unique_ptr, so the
    // builder is freed exactly once.
    std::unique_ptr<PolylineBuilder> builder(RowSource source, RowVariant variant) {
        std::unique_ptr<NodeBuilder> made = display().createItemBuilder(&data, source, variant);
        return std::unique_ptr<PolylineBuilder>(static_cast<PolylineBuilder*>(made.release()));
    }
    // Same ownership hand-over as builder(): the scene node made by createNode is taken as a
    // PolylineNode.
    std::unique_ptr<PolylineNode> nodeOf(PolylineBuilder& builder) {
        return std::unique_ptr<PolylineNode>(
            static_cast<PolylineNode*>(builder.createNode().release()));
    }
    // The palette colour at slot 0 for v; cluster rows and bands are expected in this colour at
    // the node's radius.
    Color paletteAt(float v) { return modes.colorScheme()->mapValue(ColorScheme::Palette, 0, v); }
};

// The writes and reads below show a row count of 3 being taken and a row count of 2 being left at
// 1. An index outside the points or rows neither stores nor throws.
TEST(PolylineNodeTest, KeepsItsPointsAndRowsWithinTheirBounds) {
    PolylineNode node;
    node.setPointCount(0);
    EXPECT_EQ(node.pointCount(), 0);
    node.setPointCount(2);
    node.setRows(2); // ignored
    EXPECT_EQ(node.rows(), 1);
    node.setRows(3);
    node.setX(1, 0.5f);
    node.setY(2, 1, 0.25f);
    node.setRowColor(2, Color(0.1f, 0.2f, 0.3f, 0.4f));
    // Outside: nothing is stored, and reads give 0 or white with alpha 0.
    node.setX(2, 9.0f);
    // Row 3 is one past the three rows and point -1 lies below zero. Like setX(2) before them,
    // these writes must leave the stored values untouched.
    node.setY(3, 0, 9.0f);
    node.setY(0, -1, 9.0f);
    node.setRowColor(3, Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(node.x(1), 0.5f);
    EXPECT_FLOAT_EQ(node.y(2, 1), 0.25f);
    EXPECT_FLOAT_EQ(node.x(2), 0.0f);
    EXPECT_FLOAT_EQ(node.y(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(node.y(0, -1), 0.0f);
    EXPECT_EQ(RgbaOf(node.rowColor(2)), (Rgba{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(RgbaOf(node.rowColor(0)), (Rgba{1, 1, 1, 1})) << "opaque white until set";
    EXPECT_EQ(RgbaOf(node.rowColor(3)), kUnset);
    // Three rows on their own do not make the node banded.
    EXPECT_FALSE(node.isBanded());
}

// One row of the request table: band mode, flag, source and variant go in; the builder's value
// columns and cluster rows and the node's row count come out.
struct RequestCase {
    int bandMode;
    RowSource source;
    RowVariant variant;
    bool bandsEnabled;
    ValueColumns columns;
    ClusterRows clusterRows;
    int rows;
};

class PolylineRequestTest : public ::testing::TestWithParam<RequestCase>,
                            public ParallelCoordinatesFixture {};

// Whatever the flags, the node has three points at x = 0.125 + 0.375·i, so 0.125, 0.5 and 0.875.
// The cut follows the variant alone.
TEST_P(PolylineRequestTest, AsksForThreeValuesWithBandedAxesAndClusterRowsWhileBandsAreOn) {
    const RequestCase& c = GetParam();
    ASSERT_TRUE(openCars());
    ASSERT_TRUE(display().setBandMode(c.bandMode));
    display().setBandsEnabled(c.bandsEnabled);
    const std::unique_ptr<NodeBuilder> builder =
        display().createItemBuilder(&data, c.source, c.variant);
    auto& polylines = static_cast<PolylineBuilder&>(*builder);
    EXPECT_EQ(polylines.columns(), c.columns);
    EXPECT_EQ(polylines.clusterRows(), c.clusterRows);
    EXPECT_EQ(polylines.cut(),
              c.variant == RowVariant::Variant ? ClusterCut::Second : ClusterCut::First);
    const std::unique_ptr<SceneNode> node = builder->createNode();
    const auto& polyline = static_cast<const PolylineNode&>(*node);
    EXPECT_EQ(polyline.rows(), c.rows);
    ASSERT_EQ(polyline.pointCount(), 3);
    EXPECT_THAT((std::vector<float>{polyline.x(0), polyline.x(1), polyline.x(2)}),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0.125f, 0.5f, 0.875f}));
}

// Band mode 1 asks for one value column and modes 3 and 4 ask for three. Cluster rows with bands
// on ask for three rows and give the node three rows. The last case turns bands off and gets one.
INSTANTIATE_TEST_SUITE_P(
    Flags, PolylineRequestTest,
    ::testing::Values(RequestCase{1, RowSource::Items, RowVariant::Plain, true, ValueColumns::One,
                                  ClusterRows::One, 1},
                      RequestCase{3, RowSource::Items, RowVariant::Plain, true, ValueColumns::Three,
                                  ClusterRows::One, 1},
                      RequestCase{4, RowSource::Items, RowVariant::Variant, true,
                                  ValueColumns::Three, ClusterRows::One, 1},
                      RequestCase{1, RowSource::Clusters, RowVariant::Plain, true,
                                  ValueColumns::One, ClusterRows::Three, 3},
                      RequestCase{1, RowSource::Clusters, RowVariant::Variant, false,
                                  ValueColumns::One, ClusterRows::One, 1}));

// The request the builder hands to data.createSource must reach the source: in band mode 3 its
// first item record has three columns.
TEST_F(PolylineTest, ItemRowsOfBandedAxesComeWithThreeColumns) {
    ASSERT_TRUE(display().setBandMode(3));
    const std::unique_ptr<PolylineBuilder> polylines = builder(RowSource::Items, RowVariant::Plain);
    const std::unique_ptr<ItemIterator> items =
        data.createSource(LayerType::ItemRows, &polylines->request());
    ASSERT_TRUE(items && !items->isDone());
    EXPECT_EQ(dynamic_cast<ItemRecord&>(*items->next()).columns(), 3);
}

// A leaf with radius 0.25 is filled into the node of every source and variant. Three of them take
// a fixed slot colour of the scheme; plain cluster rows take the palette at the radius.
TEST_F(PolylineTest, EachLayerTakesTheColourOfItsSlot) {
    struct Case {
        RowSource source;
        RowVariant variant;
        Rgba expected;
    };
    const ColorScheme& colors = *modes.colorScheme();
    const Case cases[] = {
        {RowSource::Items, RowVariant::Plain, RgbaOf(colors.color(ColorScheme::ItemRows, 0))},
        {RowSource::Items, RowVariant::Variant,
         RgbaOf(colors.color(ColorScheme::ItemRowsVariant, 0))},
        {RowSource::Clusters, RowVariant::Variant,
         RgbaOf(colors.color(ColorScheme::ClusterRowsVariant, 0))},
        // the palette at the node's radius
        {RowSource::Clusters, RowVariant::Plain, RgbaOf(paletteAt(0.25f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << (c.variant == RowVariant::Variant)
                                        << " clustered " << (c.source == RowSource::Clusters));
        const std::unique_ptr<PolylineBuilder> polylines = builder(c.source, c.variant);
        const std::unique_ptr<PolylineNode> node = nodeOf(*polylines);
        ItemRecord leaf(data.currentDimensions(), true, false);
        // Means 20, 3000 and 76 each land at y 0.5 on their axis. The leaf flag keeps the empty
        // maxima and minima out of the node.
        leaf.fillFromNode(FakeClusterNode{true, 0.25, {20, 3000, 76}, {}, {}});
        polylines->fillFromItem(*node, leaf);
        EXPECT_EQ(RgbaOf(node->rowColor(0)), c.expected);
        EXPECT_FALSE(node->isBanded()) << "a leaf is a plain line";
        EXPECT_THAT(Ys(*node, 0),
                    Pointwise(FloatNear(1e-6f), std::vector<float>{0.5f, 0.5f, 0.5f}));
    }
}

TEST_F(PolylineTest, AnInnerClusterNodeCarriesItsMaximumAndMinimumAsABand) {
    // On the first axis the mean 20 lands at 0.5, the maximum 30 at 1 and the minimum 10 at 0. The
    // other axes pair up in the same way, giving the three rows checked below.
    const FakeClusterNode inner{false, 0.75, {20, 3000, 76}, {30, 5000, 82}, {10, 1000, 70}};
    for (RowVariant variant : {RowVariant::Plain, RowVariant::Variant}) {
        const bool secondCut = variant == RowVariant::Variant;
        SCOPED_TRACE(secondCut);
        const std::unique_ptr<PolylineBuilder> polylines = builder(RowSource::Clusters, variant);
        const std::unique_ptr<PolylineNode> node = nodeOf(*polylines);
        ItemRecord record(data.currentDimensions(), true, false);
        record.fillFromNode(inner);
        polylines->fillFromItem(*node, record);
        ASSERT_TRUE(node->isBanded());
        EXPECT_THAT(Ys(*node, 0),
                    Pointwise(FloatNear(1e-6f), std::vector<float>{0.5f, 0.5f, 0.5f}));
        EXPECT_THAT(Ys(*node, 1), Pointwise(FloatNear(1e-6f), std::vector<float>{1, 1, 1}));
        EXPECT_THAT(Ys(*node, 2), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0, 0}));
        // In the second cut both band rows take the palette at the radius 0.75; in the first cut
        // they repeat the colour of the mean row.
        const Rgba band = secondCut ? RgbaOf(paletteAt(0.75f)) : RgbaOf(node->rowColor(0));
        EXPECT_EQ(RgbaOf(node->rowColor(1)), band);
        EXPECT_EQ(RgbaOf(node->rowColor(2)), band);
    }
}

// A NaN radius picks the palette at 0. A NaN mean puts its point at y 0 even though the same axis
// also has a NaN maximum.
TEST_F(PolylineTest, ANaNRadiusColoursFromThePalettesFirstEntry) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::unique_ptr<PolylineBuilder> polylines =
        builder(RowSource::Clusters, RowVariant::Variant); // banded by palette
    const std::unique_ptr<PolylineNode> node = nodeOf(*polylines);
    ItemRecord record(data.currentDimensions(), true, false);
    record.fillFromNode(
        FakeClusterNode{false, nan, {nan, 3000, 76}, {nan, 5000, 82}, {10, 1000, nan}});
    polylines->fillFromItem(*node, record);
    EXPECT_EQ(RgbaOf(node->rowColor(1)), RgbaOf(paletteAt(0.0f)));
    EXPECT_FLOAT_EQ(node->y(0, 0), 0.0f) << "a NaN value normalizes to 0";
}

// An axis without a dimension id in band mode 3 has lines from columns 1, 0 and 2 of the item's
// values; a source that gives one column whatever was asked reads 0 for the others.
TEST_F(PolylineTest, BandLinesReadTheirColumnAndNeverBeyondTheRecord) {
    // A second axis with id -1 has no dimension; it gives the node three extra points, one per
    // band line.
    OwnedDimensions dimensions({0, -1});
    data.setCurrentDimensions(&dimensions.set);
    ASSERT_TRUE(display().setBandMode(3));
    const std::unique_ptr<PolylineBuilder> polylines = builder(RowSource::Items, RowVariant::Plain);
    EXPECT_EQ(polylines->columns(), ValueColumns::Three);
    const std::unique_ptr<PolylineNode> node = nodeOf(*polylines);
    ASSERT_EQ(node->pointCount(), 4); // axis 0; axis 1 rows 1, 0, 2

    // The third flag gives a record with three columns. Dimension 0 holds 0.3 in column 0;
    // dimension 1 holds 0.7, 0.6 and 0.8 in columns 0, 1 and 2.
    ItemRecord threeColumns(&dimensions.set, false, true);
    threeColumns.setValue(0, 0, 0, 0.3);
    threeColumns.setValue(0, 0, 1, 0.7);
    threeColumns.setValue(0, 1, 1, 0.6);
    threeColumns.setValue(0, 2, 1, 0.8);
    polylines->fillFromItem(*node, threeColumns);
    // Axis 0 reads 0.3. The band lines then read columns 1, 0 and 2 of dimension 1, which gives
    // 0.6, 0.7 and 0.8.
    EXPECT_THAT(Ys(*node, 0),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0.3f, 0.6f, 0.7f, 0.8f}));

    // A one-column record lacks columns 1 and 2, so the first and third band lines read 0 and the
    // middle one reads 0.7.
    ItemRecord oneColumn(&dimensions.set, false, false);
    oneColumn.setValue(0, 0, 0, 0.3);
    oneColumn.setValue(0, 0, 1, 0.7);
    polylines->fillFromItem(*node, oneColumn);
    EXPECT_THAT(Ys(*node, 0),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0.3f, 0.0f, 0.7f, 0.0f}));

    // A record with a single dimension ends before dimension 1, so all three band lines read 0.
    OwnedDimensions one({0});
    ItemRecord shorter(&one.set, false, false);
    shorter.setValue(0, 0, 0, 0.4);
    polylines->fillFromItem(*node, shorter);
    EXPECT_THAT(Ys(*node, 0),
                Pointwise(FloatNear(1e-6f), std::vector<float>{0.4f, 0.0f, 0.0f, 0.0f}));
    // Points data back at its own dimensions before the local set it was given is destroyed.
    data.setCurrentDimensions(data.dimensions());
}

} // namespace
