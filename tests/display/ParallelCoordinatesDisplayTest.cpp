/*
 * Tests the parallel-coordinates display through ParallelCoordinatesFixture. The fixture is a
 * ModeManager with only this display registered, a LabelRecordingCanvas attached to it, and a
 * small cars dataset of three numeric dimensions and two items. Most tests draw a frame and then
 * check the painter's recorded shapes and the canvas's recorded labels in drawing order: axes,
 * item polylines, tick marks, tick labels, then dimension names. Other tests call the display's
 * builders or visitItem directly to check a single node. Expected positions assume normalized
 * values, 0 at an axis's bottom and 1 at its top.
 */
#include "ParallelCoordinatesTestSupport.h"

#include "basic/LabelRecord.h"
#include "display/ColorScheme.h"
#include "display/Displays.h"
#include "display/PolylineNode.h"
#include "manager/LayerType.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pointwise;

const Rgba kWhite{1, 1, 1, 1};
// The axes are 0.375 apart, with 0.125 left on each side.
const std::vector<double> kAxisXs{0.125, 0.5, 0.875};

class ParallelCoordinatesDisplayTest : public ::testing::Test, public ParallelCoordinatesFixture {
protected:
    // The canvas is 0.001 world units a pixel: labels 2 pixels off, a text line 12 pixels.
    static constexpr float kGap = 0.002f;
    static constexpr float kLine = 0.012f;
    // A tick mark is 5 pixels long.
    static constexpr float kTick = 0.005f;
};

// Values come out in the call's vertex order, so the comparisons also check the order of the
// points.
std::vector<double> Coordinates(const PaintCall& call, bool ofX) {
    std::vector<double> values;
    for (const Point2d& p : call.points)
        values.push_back(ofX ? p.x : p.y);
    return values;
}

// The program's own RegisterDisplays must cover this mode, so displayFor can make the display
// without the fixture's factory.
TEST(ParallelCoordinatesRegistrationTest, TheProgramsDisplaysIncludeItForItsMode) {
    ModeManager modes;
    RegisterDisplays(modes);
    EXPECT_NE(dynamic_cast<ParallelCoordinatesDisplay*>(
                  modes.displayFor(DisplayMode::ParallelCoordinates)),
              nullptr);
}

// Mode 1 is the default; the rejected values 2 and 0 return false and leave the mode as it was.
TEST(ParallelCoordinatesBandModeTest, AcceptsOnlyOneThreeAndFour) {
    ParallelCoordinatesDisplay display;
    EXPECT_EQ(display.bandMode(), 1);
    EXPECT_FALSE(display.setBandMode(2));
    EXPECT_EQ(display.bandMode(), 1);
    EXPECT_TRUE(display.setBandMode(4));
    EXPECT_FALSE(display.setBandMode(0));
    EXPECT_EQ(display.bandMode(), 4);
    EXPECT_TRUE(display.setBandMode(3));
    EXPECT_EQ(display.bandMode(), 3);
}

TEST_F(ParallelCoordinatesDisplayTest, BeginsEveryFrameWithYUpOnBlackInItsOwnProjection) {
    display().draw(&canvas); // no dataset: the frame only
    EXPECT_THAT(canvas.calls(), ElementsAre("setProjectionMode 102", "setYUp",
                                            "setDisplayProjection", "setBackgroundColor", "clear"));
    EXPECT_EQ(RgbaOf(canvas.backgroundColor()), (Rgba{0, 0, 0, 1}));
    const std::vector<PaintCall>& calls = canvas.recordingPainter().calls();
    // Without a dataset, the painter's only call is switching depth testing off.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, PaintCall::Kind::SetDepthTest);
    EXPECT_FALSE(calls[0].on);

    std::vector<LayerType> layers;
    for (const Layer& layer : display().layers())
        layers.push_back(layer.type());
    EXPECT_THAT(layers, ElementsAre(LayerType::Layout, LayerType::ItemRows, LayerType::TickLabels,
                                    LayerType::TickMarks, LayerType::DimensionLabels));
}

TEST_F(ParallelCoordinatesDisplayTest, DrawsAxesPolylinesTickMarksAndLabelsOfTheDataset) {
    ASSERT_TRUE(openCars());
    const std::vector<PaintCall> shapes = drawFrame();
    // 3 axes, 2 polylines, 6 tick marks (two labels per numeric dimension).
    ASSERT_EQ(shapes.size(), 11u);

    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        // Shape indices follow drawing order: 0 to 2 are the axes, 3 and 4 the polylines, 5 to 10
        // the tick marks.
        const PaintCall& line = shapes[axis];
        EXPECT_EQ(line.kind, PaintCall::Kind::Segments);
        EXPECT_THAT(Coordinates(line, true),
                    Pointwise(FloatNear(1e-6), {kAxisXs[axis], kAxisXs[axis]}));
        // Each axis runs at its x from y 0 to y 1.
        EXPECT_THAT(Coordinates(line, false), ElementsAre(0.0, 1.0));
        EXPECT_EQ(RgbaOf(line.color), RgbaOf(slot(ColorScheme::Axes)));
        EXPECT_FLOAT_EQ(line.lineWidth, 1.0f);
        EXPECT_FALSE(line.blending);
    }

    // These are the fixture's items, normalized per dimension; for example mpg 20 within 10..30
    // gives 0.5.
    const std::vector<std::vector<double>> values{{0.5, 0.5, 0.5}, {1.0, 0.0, 0.0}};
    for (int item = 0; item < 2; ++item) {
        SCOPED_TRACE(item);
        const PaintCall& polyline = shapes[3 + item];
        EXPECT_EQ(polyline.kind, PaintCall::Kind::LineStrip);
        EXPECT_THAT(Coordinates(polyline, true), Pointwise(FloatNear(1e-6), kAxisXs));
        EXPECT_THAT(Coordinates(polyline, false), Pointwise(FloatNear(1e-6), values[item]))
            << "0 at an axis's bottom end, 1 at its top";
        EXPECT_EQ(RgbaOf(polyline.color), RgbaOf(slot(ColorScheme::ItemRows)));
        EXPECT_FLOAT_EQ(polyline.lineWidth, 1.0f);
    }

    // Tick marks: per dimension its minimum (0) and maximum (1), 5 pixels to the right.
    for (int tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE(tick);
        const PaintCall& mark = shapes[5 + tick];
        // Ticks come in pairs per axis: tick / 2 picks the axis, and tick % 2 gives y 0 for the
        // minimum, then 1 for the maximum. For example, tick 3 is weight's maximum at x 0.5, y 1.
        const double x = kAxisXs[tick / 2], y = tick % 2;
        EXPECT_EQ(mark.kind, PaintCall::Kind::Segments);
        EXPECT_THAT(Coordinates(mark, true), Pointwise(FloatNear(1e-6), {x, x + kTick}));
        EXPECT_THAT(Coordinates(mark, false), Pointwise(FloatNear(1e-6), {y, y}));
        // Tick marks use the colour-scheme slot two past Axes and are 3 wide, unlike the 1-wide
        // axes.
        EXPECT_EQ(RgbaOf(mark.color), RgbaOf(slot(ColorScheme::Axes + 2)));
        EXPECT_FLOAT_EQ(mark.lineWidth, 3.0f);
        EXPECT_FALSE(mark.blending);
    }

    // Tick labels: above their position, the minimum's one text line below; then the names a
    // text line above the axes' tops (the dimensions have no margin).
    const std::vector<DrawnLabel>& labels = canvas.labels;
    ASSERT_EQ(labels.size(), 9u);
    // The tick texts are the dimension ranges from the dataset's header.
    const char* ticks[] = {"10", "30", "1000", "5000", "70", "82"};
    for (int tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE(ticks[tick]);
        const bool minimum = tick % 2 == 0;
        EXPECT_EQ(labels[tick].text, ticks[tick]);
        EXPECT_NEAR(labels[tick].x, kAxisXs[tick / 2] + kGap, 1e-6);
        // For example, mpg's minimum label sits at y -0.002 - 0.012 = -0.014, and its maximum at
        // 1.002.
        EXPECT_NEAR(labels[tick].y, minimum ? -kGap - kLine : 1.0 + kGap, 1e-6);
    }
    const char* names[] = {"mpg", "weight", "year"};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(names[axis]);
        EXPECT_EQ(labels[6 + axis].text, names[axis]);
        EXPECT_NEAR(labels[6 + axis].x, kAxisXs[axis] + kGap, 1e-6);
        // Names sit one text line above the maximum labels: 1 + 0.002 + 0.012 = 1.014.
        EXPECT_NEAR(labels[6 + axis].y, 1.0 + kGap + kLine, 1e-6);
    }
    for (const DrawnLabel& label : labels) {
        EXPECT_FLOAT_EQ(label.angle, 45.0f);
        EXPECT_FLOAT_EQ(label.scale, 1.0f);
    }
}

TEST_F(ParallelCoordinatesDisplayTest, BlendsTheLabelLayersOnlyAndDrawsLabelsInOpaqueWhite) {
    ASSERT_TRUE(openCars());
    drawFrame();
    std::vector<bool> switches;
    Rgba colourAtLabels{};
    const std::vector<PaintCall>& calls = canvas.recordingPainter().calls();
    for (const PaintCall& call : calls) {
        if (call.kind == PaintCall::Kind::SetBlending)
            switches.push_back(call.on);
        // A colour set while blending is on belongs to the label layers; the last such colour must
        // be white.
        if (call.kind == PaintCall::Kind::SetColor && call.blending)
            colourAtLabels = RgbaOf(call.color);
    }
    // Tick labels on and off, then the dimension names on and off.
    EXPECT_THAT(switches, ElementsAre(true, false, true, false));
    EXPECT_EQ(colourAtLabels, kWhite);
}

TEST_F(ParallelCoordinatesDisplayTest, ATickOfADimensionWithoutAnAxisStartsLeftOfThePicture) {
    ASSERT_TRUE(openCars());
    // The builders are made directly, so they can be fed a record whose id matches no dimension.
    const std::unique_ptr<LabelBuilderBase> ticks = display().createSegmentBuilder(&data);
    const std::unique_ptr<LabelBuilderBase> labels = display().createTickLabelBuilder(&data);
    LabelRecord record;
    record.setId(42);
    record.setPosition(0.5f);
    record.setText("stray");
    const std::unique_ptr<SceneNode> mark = ticks->createNode();
    ticks->fillFromItem(*mark, record);
    // With no axis for id 42, the mark's x falls back to -1, left of the 0..1 picture, and it
    // keeps its length.
    EXPECT_FLOAT_EQ(static_cast<SegmentNode&>(*mark).x1(), -1.0f);
    EXPECT_FLOAT_EQ(static_cast<SegmentNode&>(*mark).x2(), -1.0f + kTick);
    const std::unique_ptr<SceneNode> label = labels->createNode();
    labels->fillFromItem(*label, record);
    EXPECT_FLOAT_EQ(static_cast<LabelNode&>(*label).x(), -1.0f + kGap);
    // The label uses the record's position as y, raised by the gap like a maximum's label.
    EXPECT_FLOAT_EQ(static_cast<LabelNode&>(*label).y(), 0.5f + kGap);
}

TEST_F(ParallelCoordinatesDisplayTest, BuildersWithoutDimensionsHaveNoAxes) {
    // No dataset is opened here, so the fixture's manager has no dimensions; a null manager must
    // give the same result.
    for (DataManager* manager : {&data, static_cast<DataManager*>(nullptr)}) {
        const std::unique_ptr<ItemBuilderBase> polylines =
            display().createItemBuilder(manager, RowSource::Items, RowVariant::Plain);
        const std::unique_ptr<SceneNode> node = polylines->createNode();
        // Without dimensions a polyline gets no points, where the cars dataset gives one point per
        // axis.
        EXPECT_EQ(static_cast<PolylineNode&>(*node).pointCount(), 0);
        const std::unique_ptr<LabelBuilderBase> ticks = display().createSegmentBuilder(manager);
        LabelRecord record;
        record.setId(0);
        const std::unique_ptr<SceneNode> mark = ticks->createNode();
        ticks->fillFromItem(*mark, record);
        // With no axis, the tick starts at -1, as in the test with an unknown id.
        EXPECT_FLOAT_EQ(static_cast<SegmentNode&>(*mark).x1(), -1.0f);
    }
}

// A cluster node's band: from the node's line to its maximum, then to its minimum, each
// fading from half to almost no opacity; the line itself on top.
TEST_F(ParallelCoordinatesDisplayTest, DrawsAnInnerClusterNodesBandsBeforeItsLine) {
    ASSERT_TRUE(openCars());
    PolylineNode node;
    node.setPointCount(2);
    // Row 0 is the node's own line; rows 1 and 2 lie above and below it and act as its maximum and
    // minimum.
    node.setRows(3);
    node.setBanded(true);
    const float ys[3][2] = {{0.5f, 0.4f}, {0.9f, 0.8f}, {0.1f, 0.2f}};
    for (int i = 0; i < 2; ++i) {
        node.setX(i, 0.25f + 0.5f * i);
        for (int row = 0; row < 3; ++row)
            node.setY(row, i, ys[row][i]);
    }
    node.setRowColor(0, Color(1, 0, 0, 1));
    node.setRowColor(1, Color(0, 1, 0, 1));
    node.setRowColor(2, Color(0, 0, 1, 1));
    // The calls from opening the dataset are cleared, so only visitItem's shapes are counted.
    canvas.recordingPainter().clearCalls();
    display().visitItem(node);

    const std::vector<PaintCall> shapes = canvas.recordingPainter().shapes();
    ASSERT_EQ(shapes.size(), 3u);
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        const PaintCall& band = shapes[row - 1];
        ASSERT_EQ(band.kind, PaintCall::Kind::ShadedQuadStrip);
        // Each band strip alternates the line's point and the row's point at each x, for example
        // (0.25, 0.5), (0.25, 0.9), (0.75, 0.4), (0.75, 0.8) for row 1.
        EXPECT_THAT(Coordinates(band, true), Pointwise(FloatNear(1e-6), {0.25, 0.25, 0.75, 0.75}));
        EXPECT_THAT(
            Coordinates(band, false),
            Pointwise(FloatNear(1e-6), std::vector<double>{0.5, ys[row][0], 0.4, ys[row][1]}));
        const Rgba colour = RgbaOf(node.rowColor(row));
        ASSERT_EQ(band.colors.size(), 4u);
        for (int v = 0; v < 4; ++v) {
            // Vertices on the line get alpha 0.5 and those at the row get 0.02, all in the row's
            // colour.
            const Rgba expected{colour[0], colour[1], colour[2], v % 2 == 0 ? 0.5f : 0.02f};
            EXPECT_EQ(RgbaOf(band.colors[v]), expected);
        }
    }
    EXPECT_EQ(shapes[2].kind, PaintCall::Kind::LineStrip);
    // The line is drawn last, in row 0's colour.
    EXPECT_EQ(RgbaOf(shapes[2].color), (Rgba{1, 0, 0, 1}));

    node.setBanded(false);
    canvas.recordingPainter().clearCalls();
    display().visitItem(node);
    EXPECT_EQ(canvas.recordingPainter().shapes().size(), 1u) << "a plain line has no bands";
}

TEST_F(ParallelCoordinatesDisplayTest, DrawsNothingBeyondTheFrameWhenTheDatasetIsClosed) {
    ASSERT_TRUE(openCars());
    // reset closes the dataset; the frame itself is still drawn, but with no shapes or labels.
    data.reset();
    EXPECT_THAT(drawFrame(), IsEmpty());
    EXPECT_THAT(canvas.labels, IsEmpty());
}

} // namespace
