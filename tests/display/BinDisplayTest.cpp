/*
 * Drives the bin display through the shared fixture, which writes a small dataset, opens it and
 * renders the recording canvas, then checks the recorded shapes and canvas calls. The
 * parameterised grid test checks each level's nested lines. The other tests cover glyph placement
 * and size, texture caching and dropping, and the frames of the current and second bin. They also
 * check that mouse events do nothing and that the too-many-bins report waits for the paint's end.
 * Bins are numbered with the last dimension fastest: with counts {3, 2}, bin (2, 1) is 2 × 2 + 1 =
 * 5.
 */
#include "BinTestSupport.h"

#include "basic/BinLimitNotice.h"
#include "basic/DimensionSet.h"
#include "display/ColorScheme.h"
#include "display/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BinDisplayTest : public ::testing::Test, public BinDisplayFixture {
protected:
    // The textured quads of a frame, by their texture's bin.
    int binOfTexture(TextureHandle texture) {
        // Searches every glyph texture on the canvas for the handle; returns -1 when none holds
        // it, so a quad with any other texture matches no bin.
        for (int bin : canvas.textureIds(TextureLayer::BinGlyphs)) {
            TextureRecord record;
            canvas.findImageTexture(TextureLayer::BinGlyphs, bin, record);
            if (record.name == texture)
                return bin;
        }
        return -1;
    }
    // Returns the first textured quad whose texture belongs to the bin, or null; shapes of other
    // kinds are skipped without a texture lookup.
    const PaintCall* glyphOfBin(const std::vector<PaintCall>& shapes, int bin) {
        for (const PaintCall& shape : shapes) {
            if (shape.kind == PaintCall::Kind::TexturedQuad && binOfTexture(shape.texture) == bin)
                return &shape;
        }
        return nullptr;
    }
    // The feedback expected after `times` reports: the same caption and text, once per report.
    std::vector<ShownMessage> tooManyBins(int times) {
        return std::vector<ShownMessage>(
            times, ShownMessage{BinLimitNotice::kCaption, BinLimitNotice::kText});
    }
};

struct GridCase {
    std::vector<int> binCounts;
    // Per drawn level: its line width and its line positions, x of vertical lines on even
    // levels, y of horizontal ones on odd levels.
    std::vector<float> widths;
    std::vector<std::vector<double>> positions;
};

// Lets gtest name a failing case by its bin counts, e.g. "bins 3 2".
void PrintTo(const GridCase& grid, std::ostream* out) {
    *out << "bins";
    for (int bins : grid.binCounts)
        *out << " " << bins;
}

class BinGridTest : public ::testing::TestWithParam<GridCase>, public BinDisplayFixture {};

TEST_P(BinGridTest, DrawsEveryLevelsLinesOverTheGlyphsThickerOutside) {
    const GridCase& grid = GetParam();
    // One item in bin (0, …, 0), so at least one glyph exists for the depth comparison below.
    ASSERT_TRUE(openDataset(grid.binCounts, {BinCoordinates(grid.binCounts.size(), 0)}));
    const std::vector<PaintCall> shapes = drawFrame();

    const std::vector<PaintCall> levels = ShapesOfKind(shapes, PaintCall::Kind::Segments);
    // One Segments shape per drawn level, in level order.
    ASSERT_EQ(levels.size(), grid.widths.size());
    EXPECT_EQ(shapes.back().kind, PaintCall::Kind::Segments) << "the grid comes last";
    const ColorScheme& scheme = *modes.colorScheme();
    for (size_t k = 0; k < levels.size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(k));
        const PaintCall& level = levels[k];
        // Level k takes the Axes slot's colour at offset k.
        EXPECT_EQ(RgbaOf(level.color), RgbaOf(scheme.color(ColorScheme::Axes, int(k))));
        EXPECT_EQ(level.lineWidth, grid.widths[k]);
        EXPECT_FALSE(level.blending);
        EXPECT_TRUE(level.depthTest);
        // The lines sit at a z above the first glyph's, and glyphs are at -1.
        EXPECT_GT(level.z, ShapesOfKind(shapes, PaintCall::Kind::TexturedQuad)[0].z);
        const std::vector<double>& expected = grid.positions[k];
        // Each line is a pair of points, so a level with n positions has 2n points.
        ASSERT_EQ(level.points.size(), 2 * expected.size());
        for (size_t j = 0; j < expected.size(); ++j) {
            const Point2d from = level.points[2 * j], to = level.points[2 * j + 1];
            // Even levels draw vertical lines at a fixed x, running the full height from y 0 to 1.
            // Odd levels draw horizontal lines across the full width.
            const bool vertical = k % 2 == 0;
            EXPECT_NEAR(vertical ? from.x : from.y, expected[j], 1e-6);
            EXPECT_NEAR(vertical ? to.x : to.y, expected[j], 1e-6);
            EXPECT_EQ(vertical ? from.y : from.x, 0.0);
            EXPECT_EQ(vertical ? to.y : to.x, 1.0);
        }
    }
    // The painter's line width is back at 1 after the grid, so the thick lines do not carry over
    // into later drawing.
    EXPECT_EQ(canvas.recordingPainter().calls().back().lineWidth, 1.0f);
}

// The line positions of a two-bin level, including both borders.
const std::vector<double> kHalves{0, 0.5, 1};
// Widths fall by 2 per level toward the inside, and the innermost drawn level is 2 wide: two
// levels give {4, 2}, three give {6, 4, 2}. Inner levels list only the lines that split each cell
// of the level above. With {3, 2, 2}, level 2 halves the three columns of width 1/3 at 1/6, 1/2
// and 5/6, while 0, 1/3, 2/3 and 1 belong to level 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, BinGridTest,
    ::testing::Values(GridCase{{3, 2}, {4, 2}, {{0, 1 / 3.0, 2 / 3.0, 1}, kHalves}},
                      GridCase{{3, 2, 2},
                               {6, 4, 2},
                               {{0, 1 / 3.0, 2 / 3.0, 1}, kHalves, {1 / 6.0, 0.5, 5 / 6.0}}},
                      GridCase{{4}, {2}, {{0, 0.25, 0.5, 0.75, 1}}},
                      // Seven levels nest, six are drawn.
                      GridCase{{2, 2, 2, 2, 2, 2, 2},
                               {12, 10, 8, 6, 4, 2},
                               {kHalves,
                                kHalves,
                                {0.25, 0.75},
                                {0.25, 0.75},
                                {0.125, 0.375, 0.625, 0.875},
                                {0.125, 0.375, 0.625, 0.875}}}),
    [](const ::testing::TestParamInfo<GridCase>& info) {
        // Names each instance from its bin counts, e.g. "Bins_3_2".
        std::string name = "Bins";
        for (int bins : info.param.binCounts)
            name += "_" + std::to_string(bins);
        return name;
    });

TEST_F(BinDisplayTest, DrawsOneGlyphPerOccupiedBinInItsCellOnBlack) {
    // An item below the dimension's range counts in its first bin.
    ASSERT_TRUE(openDataset({3, 2}, {{2, 1}, {2, 1}, {2, 1}, {0, 0}, {-1, 1}}));
    const std::vector<PaintCall> shapes = drawFrame();

    EXPECT_EQ(canvas.backgroundColor().r, 0.0f);
    EXPECT_EQ(canvas.backgroundColor().a, 1.0f);
    const std::vector<PaintCall> glyphs = ShapesOfKind(shapes, PaintCall::Kind::TexturedQuad);
    // Five items fill three bins. The three at (2, 1) go to bin 5 and the one at (0, 0) to bin 0.
    // The one below the range counts as (0, 1), bin 1.
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_THAT(canvas.textureIds(TextureLayer::BinGlyphs), ElementsAre(0, 1, 5));
    EXPECT_THAT(canvas.calls(), Contains("setProjectionMode 112")); // its own margins
    EXPECT_THAT(canvas.calls(), Contains("createImageTexture 2 5 10x20"));
    // Every glyph is opaque white at depth -1, depth-tested and unblended.
    for (const PaintCall& glyph : glyphs) {
        EXPECT_EQ(RgbaOf(glyph.color), (Rgba{1, 1, 1, 1}));
        EXPECT_FLOAT_EQ(glyph.z, -1.0f);
        EXPECT_TRUE(glyph.depthTest);
        EXPECT_FALSE(glyph.blending);
    }
    EXPECT_THAT(ShapesOfKind(shapes, PaintCall::Kind::LineStrip), IsEmpty())
        << "no bin passes the data manager's empty extra map, so none is framed";

    // Bin (2, 1): the cell is 1/3 wide and 1/2 high; the 10 x 20 texture takes the cell's
    // height and half its width.
    const PaintCall* bin = glyphOfBin(shapes, 5);
    ASSERT_NE(bin, nullptr);
    // The expected centre is the cell's centre shifted by 0.0001 on both axes. The half sizes are
    // the glyph's after the gap is taken off, a width of 1/6 − 0.0021 and a height of 1/2 −
    // 0.0042.
    const double x = 2 / 3.0 + 1 / 6.0 - 0.0001, y = 0.5 + 0.25 - 0.0001;
    const double halfWidth = (1 / 6.0 - 0.0021) / 2, halfHeight = 0.25 - 0.0021;
    EXPECT_NEAR(bin->points[0].x, x - halfWidth, 1e-6);
    EXPECT_NEAR(bin->points[0].y, y - halfHeight, 1e-6);
    EXPECT_NEAR(bin->points[1].x, x + halfWidth, 1e-6);
    EXPECT_NEAR(bin->points[1].y, y + halfHeight, 1e-6);

    // A second frame with the same dataset and dimensions must reuse the glyph textures, so no
    // texture may be created.
    canvas.clearCalls();
    drawFrame();
    for (const std::string& call : canvas.calls())
        EXPECT_EQ(call.find("createImageTexture"), std::string::npos) << "cached: " << call;
}

// At 400 cells across, a cell is narrower than the gap left around its glyph: the glyph shrinks
// to nothing instead of turning inside out.
TEST_F(BinDisplayTest, AGlyphInACellNarrowerThanItsGapIsNotInvertedInside) {
    ASSERT_TRUE(openDataset({20, 2, 20}, {{3, 1, 7}}));
    const std::vector<PaintCall> glyphs = ShapesOfKind(drawFrame(), PaintCall::Kind::TexturedQuad);
    ASSERT_EQ(glyphs.size(), 1u);
    // Only the corner order is checked: the first point is not past the second on either axis.
    EXPECT_LE(glyphs[0].points[0].x, glyphs[0].points[1].x);
    EXPECT_LE(glyphs[0].points[0].y, glyphs[0].points[1].y);
}

TEST_F(BinDisplayTest, FramesTheLayoutsCurrentAndSecondBinJustInFront) {
    ASSERT_TRUE(openDataset({3, 2}, {{2, 1}, {0, 0}, {0, 1}}));
    // The frame colours below show these two values taken as bins 5 and 0, both occupied here.
    display().layout().setCurrentItem(5);
    display().layout().setSecondItem(0);
    const std::vector<PaintCall> shapes = drawFrame();

    ASSERT_EQ(ShapesOfKind(shapes, PaintCall::Kind::LineStrip).size(), 2u);
    // Each frame must directly follow its own glyph, 0.00001 above its z. It is a 1.5 wide outline
    // of five points whose first x and third y match the glyph's corners.
    for (size_t i = 1; i < shapes.size(); ++i) {
        const PaintCall &frame = shapes[i], &glyph = shapes[i - 1];
        if (frame.kind != PaintCall::Kind::LineStrip)
            continue;
        ASSERT_EQ(glyph.kind, PaintCall::Kind::TexturedQuad);
        EXPECT_DOUBLE_EQ(frame.z, glyph.z + 0.00001);
        EXPECT_EQ(frame.lineWidth, 1.5f);
        ASSERT_EQ(frame.points.size(), 5u);
        EXPECT_EQ(frame.points[0].x, glyph.points[0].x);
        EXPECT_EQ(frame.points[2].y, glyph.points[1].y);
        // The current bin (5) is framed in (1, 0, 0, 1), the second bin in (1, 0, 1, 1).
        const Rgba expected =
            binOfTexture(glyph.texture) == 5 ? Rgba{1, 0, 0, 1} : Rgba{1, 0, 1, 1};
        EXPECT_EQ(RgbaOf(frame.color), expected);
    }
}

TEST_F(BinDisplayTest, HasNoMouseInteraction) {
    ASSERT_TRUE(openDataset({2}, {{0}}));
    canvas.clearCalls();
    // A second canvas that the display never shows; its events must reach nothing.
    RecordingCanvas other;
    display().mouseDown(&other, 0, Point2d(0.25, 0.5));
    display().mouseUp(&other, 0, Point2d(0.25, 0.5));
    display().mouseDoubleClick(&other, 0, Point2d(0.25, 0.5));
    display().mouseMove(&other, Point2d(0.5, 0.5));
    EXPECT_EQ(display().currentCanvas(), &canvas) << "not even the canvas is remembered";
    EXPECT_THAT(canvas.calls(), IsEmpty());
    EXPECT_THAT(other.calls(), IsEmpty());
}

TEST_F(BinDisplayTest, ChangedDimensionsOrAnotherDatasetDropTheGlyphsOfEveryCanvas) {
    ASSERT_TRUE(openDataset({3, 2}, {{2, 1}, {0, 0}}));
    drawFrame();
    ASSERT_THAT(canvas.textureIds(TextureLayer::BinGlyphs), ElementsAre(0, 5));

    // With only d0 selected there are three bins, and the items (2, 1) and (0, 0) now fall in bins
    // 2 and 0. A one-dimension glyph is 10 × 10, against 10 × 20 for two.
    DimensionSet first;
    first.add(data.dimensions()->at(0));
    canvas.clearCalls();
    data.setCurrentDimensions(&first);
    // Within the same call the change clears the glyph textures, renders and builds the new
    // glyphs.
    EXPECT_THAT(canvas.calls(), Contains("clearImageTextures 2"));
    EXPECT_THAT(canvas.calls(), Contains("render"));
    EXPECT_THAT(canvas.calls(), Contains("createImageTexture 2 2 10x10"));
    EXPECT_THAT(canvas.textureIds(TextureLayer::BinGlyphs), ElementsAre(0, 2));

    // The first frame of another dataset drops the old one's glyphs before it makes its own.
    canvas.clearCalls();
    // In the {2, 2} dataset the item (1, 1) is bin 1 × 2 + 1 = 3.
    ASSERT_TRUE(openDataset({2, 2}, {{1, 1}}, "other"));
    EXPECT_THAT(canvas.calls(), Contains("clearImageTextures 2"));
    EXPECT_THAT(canvas.textureIds(TextureLayer::BinGlyphs), ElementsAre(3));
}

// The canvas shows another display while the selection changes; back in the bin display it
// must not draw the glyphs of the old selection, which were made for another dimension count.
TEST_F(BinDisplayTest, ACanvasAwayFromTheDisplayGetsFreshGlyphsWhenItComesBack) {
    // A plain Display under the Image mode gives the canvas another display to show.
    modes.registerDisplay(DisplayMode::Image, [] { return std::make_unique<Display>(); });
    ASSERT_TRUE(openDataset({3, 2}, {{2, 1}, {0, 0}}));
    drawFrame();
    modes.setMode(&canvas, DisplayMode::Image);
    DimensionSet first;
    first.add(data.dimensions()->at(0));
    data.setCurrentDimensions(&first);
    // While the canvas is away, the selection change leaves its old glyphs in place.
    ASSERT_THAT(canvas.textureIds(TextureLayer::BinGlyphs), ElementsAre(0, 5));

    modes.setMode(&canvas, DisplayMode::Bin);
    canvas.clearCalls();
    drawFrame();
    EXPECT_THAT(canvas.textureIds(TextureLayer::BinGlyphs), ElementsAre(0, 2));
    EXPECT_THAT(canvas.calls(), Contains("createImageTexture 2 0 10x10"));
    // Puts the full dimension set back before the local `first` goes out of scope.
    data.setCurrentDimensions(data.dimensions());
}

TEST_F(BinDisplayTest, TooManyBinsAreReportedAfterThePaintOncePerSelection) {
    // With 100, 100 and 11 bins no glyph is drawn. The report is queued on afterPaint and reaches
    // the feedback only when the queue runs.
    ASSERT_TRUE(openDataset({100, 100, 11}, {{1, 2, 3}}));
    std::vector<PaintCall> shapes = drawFrame();
    EXPECT_THAT(ShapesOfKind(shapes, PaintCall::Kind::TexturedQuad), IsEmpty());
    EXPECT_THAT(feedback.messages(), IsEmpty()) << "no modal box from inside the paint";
    afterPaint.runPending();
    EXPECT_EQ(feedback.messages(), tooManyBins(1));

    drawFrame();
    drawFrame();
    afterPaint.runPending();
    EXPECT_EQ(feedback.messages(), tooManyBins(1)) << "repaints of the same selection";

    // Two dimensions of 100 bins draw normally. Going back to all three afterwards counts as a new
    // selection.
    DimensionSet fitting;
    fitting.add(data.dimensions()->at(0));
    fitting.add(data.dimensions()->at(1));
    data.setCurrentDimensions(&fitting);
    afterPaint.runPending();
    EXPECT_EQ(ShapesOfKind(drawFrame(), PaintCall::Kind::TexturedQuad).size(), 1u);
    data.setCurrentDimensions(data.dimensions());
    afterPaint.runPending();
    EXPECT_EQ(feedback.messages(), tooManyBins(2)) << "the refused selection again";

    // The same dataset opened again is a new selection too.
    ASSERT_TRUE(openDataset({100, 100, 11}, {{1, 2, 3}}));
    drawFrame();
    afterPaint.runPending();
    EXPECT_EQ(feedback.messages(), tooManyBins(3));
}

TEST_F(BinDisplayTest, AReportWaitingForThePaintsEndOutlivesTheDisplayQuietly) {
    ASSERT_TRUE(openDataset({100, 100, 11}, {{1, 2, 3}}));
    drawFrame();
    // The reports already queued by the fixture's display.
    const size_t pending = afterPaint.pending();
    {
        // A second manager's bin display, on a canvas of its own, queues a report while rendering.
        // The display, the manager and the canvas are all destroyed when the block ends.
        ModeManager other;
        other.setDataManager(&data);
        other.registerDisplay(DisplayMode::Bin, [] { return std::make_unique<BinDisplay>(); });
        RecordingCanvas away;
        other.setMode(&away, DisplayMode::Bin);
        away.render();
    }
    ASSERT_EQ(afterPaint.pending(), pending + 1);
    afterPaint.runPending();
    // The queued call of the destroyed display runs without adding a message.
    EXPECT_EQ(feedback.messages(), tooManyBins(1)) << "only the live display's report";
}

} // namespace
