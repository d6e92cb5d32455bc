/*
 * Tests how AxesBuilder turns a layout of dimensions into an AxesNode, and how the node places its
 * axes and builds their lines. BuildAxes runs the builder as the display does, createNode and then
 * fillFromItem; the tests read axis positions, per-line positions, colours and widths, and the
 * axis and row each line comes from.
 */
#include "ParallelCoordinatesTestSupport.h"

#include "display/AxesNode.h"
#include "display/ColorScheme.h"
#include "display/ParallelCoordinatesBuilders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Line positions in line order; banding can give an axis several lines, so there may be more lines
// than axes.
std::vector<float> LineXs(const AxesNode& axes) {
    std::vector<float> xs;
    for (int i = 0; i < axes.lineCount(); ++i)
        xs.push_back(axes.lineX(i));
    return xs;
}

// The -9 start values are left if lineOf does not fill them in.
std::vector<std::pair<int, int>> LineSources(const AxesNode& axes) {
    std::vector<std::pair<int, int>> sources;
    for (int i = 0; i < axes.lineCount(); ++i) {
        int axis = -9, row = -9;
        EXPECT_TRUE(axes.lineOf(i, axis, row));
        sources.emplace_back(axis, row);
    }
    return sources;
}

// The axes that the display's layout builder makes of dimensions with these ids.
std::unique_ptr<AxesNode> BuildAxes(ParallelCoordinatesDisplay& display, std::vector<int> ids) {
    OwnedDimensions dimensions(ids);
    LayoutRecord layout = LayoutOf(dimensions.set);
    AxesBuilder builder(display);
    EXPECT_EQ(builder.wantedPositions(), LayoutPositions::None);
    EXPECT_FALSE(builder.wantGrid());
    std::unique_ptr<SceneNode> node = builder.createNode();
    builder.fillFromItem(*node, layout);
    // The static cast relies on the axes builder making an AxesNode.
    return std::unique_ptr<AxesNode>(static_cast<AxesNode*>(node.release()));
}

struct SpacingCase {
    int dimensions;
    std::vector<float> xs;
};

class AxesSpacingTest : public ::testing::TestWithParam<SpacingCase> {};

// With n axes the margin is 1/(n+1): the first axis lies at half of it, the last at one minus half
// of it, with equal gaps between. For n = 4 the margin is 0.2, so the axes run from 0.1 to 0.9 in
// gaps of 0.8/3; a single axis sits at 0.25.
TEST_P(AxesSpacingTest, AxesRunFromHalfTheMarginToOneLessHalfTheMarginWithEqualGaps) {
    ParallelCoordinatesDisplay display;
    std::vector<int> ids;
    for (int i = 0; i < GetParam().dimensions; ++i)
        ids.push_back(i);
    const std::unique_ptr<AxesNode> axes = BuildAxes(display, ids);
    ASSERT_EQ(axes->count(), GetParam().dimensions);
    EXPECT_THAT(LineXs(*axes), Pointwise(FloatNear(1e-4f), GetParam().xs));
    for (int i = 0; i < axes->count(); ++i) {
        EXPECT_NEAR(axes->axisX(i), GetParam().xs[i], 1e-4);
        EXPECT_NEAR(axes->axisXOfDimension(i), GetParam().xs[i], 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, AxesSpacingTest,
                         ::testing::Values(SpacingCase{4, {0.1f, 0.36667f, 0.63333f, 0.9f}},
                                           SpacingCase{1, {0.25f}},
                                           SpacingCase{3, {0.125f, 0.5f, 0.875f}},
                                           SpacingCase{0, {}}));

TEST(AxesBuilderTest, AxesTakeTheAxisColourAndTheirWeightAndRecordTheirDimension) {
    ParallelCoordinatesDisplay display; // without a manager: the colours of preset 0
    const ColorScheme preset;
    const std::unique_ptr<AxesNode> axes = BuildAxes(display, {4, -1, 7});
    // Flag 1 marks an axis with a dimension id, and flag 0 the axis made for id -1.
    EXPECT_EQ(axes->rows(), 1);
    EXPECT_EQ(axes->flag(0), 1);
    EXPECT_EQ(axes->flag(1), 0);
    ASSERT_EQ(axes->lineCount(), 3) << "band mode 1: one line per axis";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RgbaOf(axes->lineColor(i)), RgbaOf(preset.color(ColorScheme::Axes, 0)));
    EXPECT_FLOAT_EQ(axes->lineWidth(0), 1.0f);
    EXPECT_FLOAT_EQ(axes->lineWidth(1), 0.5f) << "an axis without a dimension id is thinner";
    // Dimension 7 is the third of three axes; id -1 finds the middle axis, and an id that no axis
    // shows gives -1.
    EXPECT_FLOAT_EQ(axes->axisXOfDimension(7), 0.875f);
    EXPECT_FLOAT_EQ(axes->axisXOfDimension(-1), 0.5f);
    EXPECT_FLOAT_EQ(axes->axisXOfDimension(5), -1.0f) << "no axis shows dimension 5";
}

struct BandCase {
    int mode;
    std::vector<float> xs;
    std::vector<std::pair<int, int>> sources; // (axis, row) per line
    std::vector<float> widths;
};

class BandedAxesTest : public ::testing::TestWithParam<BandCase> {};

// Axis 0 has a dimension id and is one line whatever the mode; axis 1 has none and is banded.
TEST_P(BandedAxesTest, AnAxisWithoutADimensionIdIsDrawnAsTheBandOfTheMode) {
    const BandCase& band = GetParam();
    ParallelCoordinatesDisplay display;
    ASSERT_TRUE(display.setBandMode(band.mode));
    const ColorScheme preset;
    const std::unique_ptr<AxesNode> axes = BuildAxes(display, {3, -1});
    EXPECT_EQ(axes->rows(), band.mode);
    EXPECT_THAT(LineXs(*axes), Pointwise(FloatNear(1e-6f), band.xs));
    EXPECT_THAT(LineSources(*axes), ElementsAreArray(band.sources));
    for (int i = 0; i < axes->lineCount(); ++i) {
        SCOPED_TRACE(i);
        const int row = band.sources[i].second;
        EXPECT_EQ(RgbaOf(axes->lineColor(i)), RgbaOf(preset.color(ColorScheme::Axes, row)));
        EXPECT_FLOAT_EQ(axes->lineWidth(i), band.widths[i]);
    }
}

// Two axes: x = 1/6 and 5/6.
const float kLeft = 1.0f / 6, kRight = 5.0f / 6;
// In mode 3 the banded axis has row 1 at 0.01 left of its x, row 0 on it and row 2 at 0.01 right;
// in mode 4 row 0 stays on the x and rows 1, 2 and 0 again sit 0.01 right. Lines of row 0 on the
// banded axis are 0.5 wide, the others 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, BandedAxesTest,
    ::testing::Values(BandCase{1, {kLeft, kRight}, {{0, 0}, {1, 0}}, {1.0f, 0.5f}},
                      BandCase{3,
                               {kLeft, kRight - 0.01f, kRight, kRight + 0.01f},
                               {{0, 0}, {1, 1}, {1, 0}, {1, 2}},
                               {1.0f, 1.0f, 0.5f, 1.0f}},
                      BandCase{4,
                               {kLeft, kRight, kRight + 0.01f, kRight + 0.01f, kRight + 0.01f},
                               {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 0}},
                               {1.0f, 0.5f, 1.0f, 1.0f, 0.5f}}));

TEST(AxesNodeTest, StorageComesWithCountAndModeInEitherOrderAndStaysWithinItsBounds) {
    AxesNode axes;
    axes.setMode(3);
    axes.setCount(0);
    axes.buildLines();
    EXPECT_EQ(axes.lineCount(), 0) << "no axes yet";
    // Dropped: the node reads 0 for the axis once the count is set.
    axes.setAxisX(0, 0.5f); // before the count: nowhere to keep it
    axes.setCount(1);
    EXPECT_FLOAT_EQ(axes.axisX(0), 0.0f);

    axes.setFlag(0, 0);
    axes.setAxisX(0, 0.5f);
    axes.setMode(2); // ignored
    EXPECT_EQ(axes.rows(), 3);
    axes.setRowColor(0, 2, Color(0.1f, 0.2f, 0.3f, 1.0f));
    // Outside the axes and rows: nothing changes, and nothing is read outside.
    axes.setAxisX(1, 9.0f);
    axes.setRowColor(0, 3, Color(0, 0, 0, 1));
    axes.setRowOffset(5, 1.0f);
    axes.setAxisDimension(-1, 3);
    axes.buildLines();
    EXPECT_THAT(LineXs(axes), Pointwise(FloatNear(1e-6f), std::vector<float>{0.49f, 0.5f, 0.51f}));
    EXPECT_EQ(RgbaOf(axes.lineColor(2)), (Rgba{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(RgbaOf(axes.lineColor(1)), (Rgba{1, 1, 1, 0})) << "unset colours: white, alpha 0";
    EXPECT_FLOAT_EQ(axes.axisX(1), 0.0f);
    EXPECT_FLOAT_EQ(axes.axisXOfDimension(3), -1.0f);

    // Out of range, lineOf returns false without touching its outputs, while lineX gives 0 and
    // lineColor transparent white.
    int axis = 7, row = 7;
    EXPECT_FALSE(axes.lineOf(3, axis, row));
    EXPECT_EQ(axis, 7);
    EXPECT_FLOAT_EQ(axes.lineX(-1), 0.0f);
    EXPECT_EQ(RgbaOf(axes.lineColor(3)), (Rgba{1, 1, 1, 0}));
}

} // namespace
