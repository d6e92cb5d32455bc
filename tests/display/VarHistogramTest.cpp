#include "VarDisplayTestSupport.h"

#include "basic/Dimension.h"
#include "display/TextureLimitNotice.h"
#include "display/VarNodes.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VarHistogramTest : public testing::Test, public VarFixture {
protected:
    void SetUp() override {
        folder = testing::TempDir() + "/var-histograms-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(open(WriteClipDataset(folder)));
        data.setGlyphStyle(VarGlyphStyle::Histogram);
        modes.refreshVar();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void doubleClick(int id) { modes.mouseDoubleClick(&canvas, 0, centre(id)); }

    std::string folder;
};

TEST_F(VarHistogramTest, EveryDimensionGetsAClassHistogramOverTheTimeDimension) {
    // The day's five classes: one row of seven cells.
    EXPECT_THAT(calls({"createImageTexture"}),
                ElementsAre("createImageTexture 3 0 62x24", "createImageTexture 3 1 62x24"));
    const std::vector<PaintCall> shapes = painter().shapes();
    ASSERT_EQ(shapes.size(), 2u); // two quads, unframed without a dimension selection
    EXPECT_TRUE(shapes[0].blending);
    // Later frames, also after a change of style, reuse the histograms.
    data.setGlyphStyle(VarGlyphStyle::PixelSpiral);
    modes.refreshVar();
    canvas.clearCalls();
    painter().clearCalls();
    data.setGlyphStyle(VarGlyphStyle::Histogram);
    modes.refreshVar();
    EXPECT_TRUE(calls({"createImageTexture"}).empty());
    EXPECT_EQ(painter().shapes().size(), 2u);
}

// A histogram taller than the canvas's textures is refused: its glyph draws no texture, the
// refusal is kept so that later frames neither count nor make it again, and the user hears of
// it once, after the paint.
TEST_F(VarHistogramTest, AHistogramBeyondTheTextureLimitIsRefusedWithOneMessage) {
    RecordingFeedback feedback;
    canvas.textureLimit = 100;
    data.dimensionById(data.querySettings()->timeDimension())->setBinCount(40); // 6 rows
    modes.clearVarGlyphs();
    for (const PaintCall& shape : frame())
        EXPECT_NE(shape.kind, PaintCall::Kind::TexturedQuad);
    TextureRecord refused;
    ASSERT_TRUE(canvas.findImageTexture(TextureLayer::HistogramGlyphs, 0, refused));
    EXPECT_TRUE(refused.name.isNone());
    frame();
    EXPECT_THAT(calls({"createImageTexture"}), IsEmpty());
    modes.clearVarGlyphs(); // the same refusal again
    frame();
    EXPECT_THAT(feedback.messages(),
                ElementsAre(ShownMessage{
                    TextureLimitNotice::kCaption,
                    "The time dimension has 40 classes: a class histogram of them would be 149 "
                    "texels tall, and this display's OpenGL draws textures of at most 100 "
                    "texels. Choose a time dimension with at most 28 classes."}));

    // Within the limit they are drawn again.
    canvas.textureLimit = 16384;
    modes.clearVarGlyphs();
    const std::vector<PaintCall> shapes = frame();
    EXPECT_EQ(shapes.front().kind, PaintCall::Kind::TexturedQuad);
    EXPECT_EQ(feedback.messages().size(), 1u);
}

TEST_F(VarHistogramTest, ADoubleClickOpensTheVideosOfTheItemsBehindTheHistogram) {
    // The names outlive the histogram source of the frame that made them: the layout keeps
    // a copy.
    const ItemLabelMap* names = layout().histogramNames(0);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->size(), 6u);
    doubleClick(0);
    EXPECT_THAT(links.calls, ElementsAre("videos 6"));
    const std::string videos = folder + "/videos/";
    EXPECT_THAT(links.videoPaths,
                ElementsAre(videos + "clip1.avi", videos + "clip2.avi", videos + "clip3.avi",
                            videos + "clip4.avi", videos + "clip5.avi", videos + "clip6.avi"));

    // The names stay with the dimension after the style has changed.
    data.setGlyphStyle(VarGlyphStyle::PixelSpiral);
    modes.refreshVar();
    links.calls.clear();
    doubleClick(0);
    EXPECT_THAT(links.calls, ElementsAre("videos 6"));
    // Other buttons open nothing.
    links.calls.clear();
    modes.mouseDoubleClick(&canvas, 2, centre(0));
    EXPECT_THAT(links.calls, IsEmpty());
}

// Items without names have no video files: the wall is not opened, and the user hears why.
TEST_F(VarHistogramTest, ADatasetWithoutVideosSaysSoInsteadOfOpeningAWall) {
    const std::string path = folder + "/unnamed.okc";
    std::ofstream(path) << "2 3\nValue\nT: Day\n0 10 5\n01/01/2000 01/31/2000 5\n"
                           "6 01/01/2000\n7 01/08/2000\n8 01/15/2000\n";
    ASSERT_TRUE(open(path));
    frame();
    ASSERT_NE(layout().histogramNames(0), nullptr);
    RecordingFeedback feedback;
    doubleClick(0);
    EXPECT_THAT(links.calls, IsEmpty());
    EXPECT_THAT(feedback.messages(),
                ElementsAre(ShownMessage{
                    "", "This dataset names no videos, so the class histogram has none to play."}));
}

// A name that leads out of the image folder is never handed to the video wall; the user hears
// how many were left out.
TEST_F(VarHistogramTest, VideosWhoseNamesLeadOutOfTheFolderAreLeftOutAndCounted) {
    const std::string path = folder + "/escaping.okc";
    std::ofstream(path) << "2 3 videos\nValue\nT: Day\n0 10 5\n01/01/2000 01/31/2000 5\n"
                           "../secret.avi 6 01/01/2000\nclip.avi 7 01/08/2000\n"
                           "/etc/passwd 8 01/15/2000\n";
    ASSERT_TRUE(open(path));
    frame();
    RecordingFeedback feedback;
    doubleClick(0);
    EXPECT_THAT(links.videoPaths, ElementsAre(folder + "/videos/clip.avi"));
    ASSERT_EQ(feedback.messages().size(), 1u);
    EXPECT_NE(feedback.messages()[0].text.find("2 of the class histogram's videos"),
              std::string::npos)
        << feedback.messages()[0].text;
}

TEST_F(VarHistogramTest, AnotherDatasetDropsTheOldHistogramsAndTheirVideos) {
    ASSERT_FALSE(canvas.textureIds(TextureLayer::HistogramGlyphs).empty());
    ASSERT_TRUE(open(SampleDataset("cars.okc")));
    EXPECT_EQ(layout().histogramNames(0), nullptr);

    // Cars' first frame drops the old glyphs and histograms; its pixel glyph 0 opens nothing,
    // and its own histograms are made afresh.
    canvas.clearCalls();
    data.setGlyphStyle(VarGlyphStyle::PixelSpiral);
    modes.refreshVar();
    EXPECT_THAT(calls({"clearImageTextures"}),
                ElementsAre("clearImageTextures 0", "clearImageTextures 3"));
    doubleClick(0);
    EXPECT_THAT(links.calls, IsEmpty());
    canvas.clearCalls();
    data.setGlyphStyle(VarGlyphStyle::Histogram);
    modes.refreshVar();
    EXPECT_EQ(calls({"createImageTexture 3"}).size(), 8u);
}

} // namespace
