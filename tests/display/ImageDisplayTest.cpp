#include "ImageTestSupport.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"
#include "display/MissingImages.h"
#include "display/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};

std::vector<PaintCall> OfKind(const std::vector<PaintCall>& shapes, PaintCall::Kind kind) {
    std::vector<PaintCall> result;
    std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(result),
                 [kind](const PaintCall& call) { return call.kind == kind; });
    return result;
}

void ExpectBox(const PaintCall& quad, double x, double y, double halfWidth, double halfHeight) {
    ASSERT_EQ(quad.points.size(), 2u);
    EXPECT_NEAR(quad.points[0].x, x - halfWidth, 1e-6);
    EXPECT_NEAR(quad.points[0].y, y - halfHeight, 1e-6);
    EXPECT_NEAR(quad.points[1].x, x + halfWidth, 1e-6);
    EXPECT_NEAR(quad.points[1].y, y + halfHeight, 1e-6);
}

class ImageDisplayTestBase : public ImageDisplayFixture {
protected:
    // No texture when the item has no thumbnail.
    TextureHandle textureOf(int id) {
        TextureRecord record;
        canvas.findImageTexture(TextureLayer::ImageThumbnails, id, record);
        return record.name;
    }
    const std::vector<ImageItem> kFour{
        {"0.png", 0.2, 0.3}, {"1.png", 0.6, 0.6}, {"2.png", 0.8, 0.2}, {"3.png", 0.4, 0.8}};
};

class ImageDisplayTest : public ::testing::Test, public ImageDisplayTestBase {};
class AnotherDatasetTest : public ::testing::TestWithParam<bool>, public ImageDisplayTestBase {};

TEST_F(ImageDisplayTest, DrawsEveryItemsThumbnailAtItsPositionOnBlackAndCachesIt) {
    addImage("0.png", SolidImage(300, 400, 255, 0, 0));
    addImage("1.png", SolidImage(400, 300, 0, 255, 0));
    addImage("2.png", SolidImage(64, 64, 0, 0, 255));
    addImage("3.png", SolidImage(5, 5, 9, 9, 9));
    ASSERT_TRUE(openDataset("four", kFour));

    std::vector<PaintCall> shapes = drawFrame();
    // Its own margins, whichever display drew last.
    EXPECT_THAT(canvas.calls(), Contains("setProjectionMode 111"));
    EXPECT_THAT(canvas.calls(), Contains("createImageTexture 1 0 48x64"));
    EXPECT_THAT(canvas.calls(), Contains("createImageTexture 1 1 64x48"));
    EXPECT_THAT(canvas.calls(), Contains("createImageTexture 1 2 64x64"));
    EXPECT_EQ(canvas.backgroundColor().r, 0.0f);
    EXPECT_EQ(canvas.backgroundColor().a, 1.0f);
    // Image paths join the folder, relative to the dataset's, and the item name with "/".
    EXPECT_THAT(reader.reads, ElementsAre(imagePath("0.png"), imagePath("1.png"),
                                          imagePath("2.png"), imagePath("3.png")));
    EXPECT_EQ(imagePath("0.png"), folder.path("images") + "/0.png");

    ASSERT_EQ(shapes.size(), 4u) << "no frames without a selection";
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(shapes[id].kind, PaintCall::Kind::TexturedQuad);
        EXPECT_EQ(shapes[id].texture, textureOf(id));
        EXPECT_EQ(RgbaOf(shapes[id].color), kWhite);
        EXPECT_TRUE(shapes[id].depthTest);
        EXPECT_TRUE(shapes[id].blending);
        EXPECT_FLOAT_EQ(shapes[id].z, -1.0f);
    }
    ExpectBox(shapes[0], 0.2, 0.3, 0.75 * 0.05, 0.05);
    ExpectBox(shapes[1], 0.6, 0.6, 0.05, 0.75 * 0.05);
    ExpectBox(shapes[2], 0.8, 0.2, 0.05, 0.05);

    canvas.clearCalls();
    reader.reads.clear();
    shapes = drawFrame();
    EXPECT_EQ(OfKind(shapes, PaintCall::Kind::TexturedQuad).size(), 4u);
    EXPECT_THAT(reader.reads, IsEmpty()) << "an image file is read once per cache lifetime";
    for (const std::string& call : canvas.calls())
        EXPECT_EQ(call.find("createImageTexture"), std::string::npos) << call;
}

TEST_F(ImageDisplayTest, MissingImagesArePointsReportedOnceAfterThePaintAndNotReadAgain) {
    addImage("0.png", SolidImage(64, 64, 1, 2, 3));
    ASSERT_TRUE(openDataset("four", kFour));

    std::vector<PaintCall> shapes = drawFrame();
    const std::vector<PaintCall> points = OfKind(shapes, PaintCall::Kind::Points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(RgbaOf(points[0].color), kWhite);
    ASSERT_EQ(points[0].points.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0].points[0].x, 0.6f);
    EXPECT_DOUBLE_EQ(points[0].points[0].y, 0.6f);
    EXPECT_EQ(OfKind(shapes, PaintCall::Kind::TexturedQuad).size(), 1u);

    EXPECT_THAT(feedback.messages(), IsEmpty()) << "no modal box from inside the paint";
    EXPECT_EQ(afterPaint.pending(), 1u);
    afterPaint.runPending();
    EXPECT_THAT(
        feedback.messages(),
        ElementsAre(ShownMessage{"", "3 image files could not be opened: " + imagePath("1.png") +
                                         ", " + imagePath("2.png") + ", " + imagePath("3.png") +
                                         ". Please check the paths in your .db and .okc "
                                         "files."}));

    // Repaints, among them the ones of a drag, neither ask again nor try the files again.
    reader.reads.clear();
    drawFrame();
    modes.refreshImage();
    EXPECT_EQ(afterPaint.pending(), 0u);
    EXPECT_THAT(reader.reads, IsEmpty());
    EXPECT_EQ(OfKind(drawFrame(), PaintCall::Kind::Points).size(), 3u);
}

// Each image that is not shown is reported with its own reason, a name that leads out of the
// image folder without its file being tried.
TEST(ImageDisplayFaults, EachImageNotShownIsReportedWithItsTrueCause) {
    const struct {
        const char* name;
        ImageReadResult fault;
        const char* says;
    } cases[] = {
        {"absent.png", ImageFault::Missing, "could not be opened. Please check the path"},
        {"truncated.png", ImageFault::Undecodable,
         "could not be read as an image: it is truncated"},
        {"folder.png", ImageFault::NotAFile, "is not a file"},
        {"huge.png", ImageReadResult(ImageFault::TooLarge, ImageSize{16000, 16000}),
         "it has 16000 x 16000 pixels"},
        {"../secret.png", ImageFault::None, "leads outside the dataset's image folder"},
        {"..\\..\\secret.png", ImageFault::None, "leads outside"},
        {"/etc/secret.png", ImageFault::None, "leads outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDisplayFixture fixture;
        if (c.fault.ok())
            fixture.addImage(c.name, SolidImage(8, 8, 1, 2, 3)); // there to be taken, were it tried
        else
            fixture.reader.faults[fixture.imagePath(c.name)] = c.fault;
        ASSERT_TRUE(fixture.openDataset("one", {{c.name, 0.5, 0.5}}));
        EXPECT_EQ(OfKind(fixture.drawFrame(), PaintCall::Kind::Points).size(), 1u);
        fixture.afterPaint.runPending();
        ASSERT_EQ(fixture.feedback.messages().size(), 1u);
        EXPECT_THAT(fixture.feedback.messages()[0].text, HasSubstr(c.says));
        EXPECT_THAT(fixture.feedback.messages()[0].text, HasSubstr(fixture.folder.path("images")));
        if (c.fault.ok()) {
            EXPECT_THAT(fixture.reader.reads, IsEmpty());
        }

        // The viewer is not asked for it either.
        fixture.modes.mouseDoubleClick(&fixture.canvas, 0, {0.5, 0.5});
        if (c.fault.ok()) {
            EXPECT_THAT(fixture.links.calls, IsEmpty());
            ASSERT_EQ(fixture.feedback.messages().size(), 2u);
            EXPECT_THAT(fixture.feedback.messages()[1].text, HasSubstr("leads outside"));
        }
    }
}

// A hundred missing files make one message with their count and the first few paths; items
// that name no image add nothing to it, and tell alone that the dataset names none.
TEST(MissingImages, ManyFilesAreCountedInOneMessageThatNamesTheFirstFew) {
    RecordingFeedback feedback;
    QueuedAfterPaint afterPaint;
    MissingImages missing;
    missing.add(100, "");
    for (int id = 0; id < 100; ++id)
        missing.add(id, "/images/" + std::to_string(id) + ".png");
    missing.add(7, "/images/7.png"); // tried once: not counted again
    missing.reportAfterPaint();
    afterPaint.runPending();
    ASSERT_EQ(feedback.messages().size(), 1u);
    EXPECT_EQ(feedback.messages()[0].text,
              "100 image files could not be opened, the first of them: /images/0.png, "
              "/images/1.png, /images/2.png, /images/3.png, /images/4.png. Please check the "
              "paths in your .db and .okc files.");

    missing.add(101, "");
    missing.reportAfterPaint();
    afterPaint.runPending();
    ASSERT_EQ(feedback.messages().size(), 2u);
    EXPECT_EQ(feedback.messages()[1].text, MissingImages::message(""));
    missing.reportAfterPaint();
    afterPaint.runPending();
    EXPECT_EQ(feedback.messages().size(), 2u) << "nothing new to tell";

    // Files that fail for other reasons are each named with their own.
    missing.add(102, "/images/cut.png", ImageFault::Undecodable);
    missing.add(103, "/images/gone.png");
    missing.reportAfterPaint();
    afterPaint.runPending();
    ASSERT_EQ(feedback.messages().size(), 3u);
    EXPECT_EQ(feedback.messages()[2].text,
              "2 images are not shown: \n" +
                  ImageFaultMessage("/images/cut.png", ImageFault::Undecodable) + "\n" +
                  ImageFaultMessage("/images/gone.png", ImageFault::Missing));
}

TEST_F(ImageDisplayTest, ADatasetThatNamesNoImagesSaysSoOnceAndReadsNothing) {
    folder.write("plain.okc", "2 2\nx\ny\n0 1 5\n0 1 5\n0.2 0.3\n0.6 0.6\n");
    folder.write("plain.ios", "2\n0.2 0.3\n0.6 0.6\n");
    ASSERT_TRUE(data.openDataset(folder.path("plain.okc")));
    drawFrame();
    afterPaint.runPending();
    drawFrame();
    afterPaint.runPending();
    EXPECT_THAT(feedback.messages(),
                ElementsAre(ShownMessage{
                    "", "This dataset names no images, so the image display has none to show."}));
    EXPECT_THAT(reader.reads, IsEmpty());
}

// Reading the images reports its progress (at once, then every tenth of a second), and a Cancel
// leaves the items not read yet without thumbnails, also in the repaints, until the thumbnails
// are made anew.
TEST_F(ImageDisplayTest, ReadingTheImagesReportsItsProgressAndStopsOnCancel) {
    std::vector<ImageItem> items;
    for (int i = 0; i < 70; ++i) {
        items.push_back({std::to_string(i) + ".png", 0.1 + 0.01 * i, 0.5});
        addImage(items.back().name, SolidImage(8, 8, 9, 9, 9));
    }
    ASSERT_TRUE(openDataset("seventy", items));
    feedback.answerUpdates(false);
    const std::vector<PaintCall> shapes = drawFrame();
    EXPECT_THAT(feedback.updates(), ElementsAre(ProgressUpdate{44, "Reading the item images"}));
    EXPECT_EQ(reader.reads.size(), 32u);
    EXPECT_EQ(OfKind(shapes, PaintCall::Kind::TexturedQuad).size(), 32u);
    EXPECT_EQ(OfKind(shapes, PaintCall::Kind::Points).size(), 38u);

    feedback.answerUpdates(true);
    EXPECT_EQ(OfKind(drawFrame(), PaintCall::Kind::Points).size(), 38u);
    EXPECT_EQ(reader.reads.size(), 32u) << "not read again";
    EXPECT_EQ(feedback.updates().size(), 1u);
    afterPaint.runPending();
    EXPECT_THAT(feedback.messages(), IsEmpty()) << "a cancel is no missing image";

    // A new selection or sample goes on with the images not read yet.
    data.selectSimilarItems(0.5f); // a new item selection: the layouts are reset
    modes.refreshImage();
    EXPECT_EQ(reader.reads.size(), 70u);
    EXPECT_GE(feedback.updates().size(), 2u);
    EXPECT_EQ(OfKind(drawFrame(), PaintCall::Kind::TexturedQuad).size(), 70u);
}

// Told first, before any frame: the frames after it add no word of their own.
TEST_F(ImageDisplayTest, ThatADatasetNamesNoImagesCanBeToldBeforeTheFirstFrame) {
    folder.write("plain.okc", "2 2\nx\ny\n0 1 5\n0 1 5\n0.2 0.3\n0.6 0.6\n");
    folder.write("plain.ios", "2\n0.2 0.3\n0.6 0.6\n");
    ASSERT_TRUE(data.openDataset(folder.path("plain.okc")));
    display().tellIfNoImages();
    EXPECT_THAT(feedback.messages(), ElementsAre(ShownMessage{"", MissingImages::message("")}));
    EXPECT_EQ(afterPaint.pending(), 0u) << "at once, not after a paint";
    display().tellIfNoImages();
    drawFrame();
    afterPaint.runPending();
    EXPECT_EQ(feedback.messages().size(), 1u);

    // A dataset that names its images has nothing to be told first.
    ASSERT_TRUE(openDataset("four", kFour));
    display().tellIfNoImages();
    EXPECT_EQ(feedback.messages().size(), 1u);
}

// A frame that draws no item says why once it is over, once for as long as the reason holds.
TEST_F(ImageDisplayTest, AFrameThatDrawsNoItemSaysWhyOnce) {
    for (const ImageItem& item : kFour)
        addImage(item.name, SolidImage(64, 64, 255, 255, 255));
    ASSERT_TRUE(openDataset("four", kFour));
    data.imageView().setItemLayout(
        ItemLayout::Selected); // the selected items only, of which there are none
    EXPECT_THAT(OfKind(drawFrame(), PaintCall::Kind::TexturedQuad), IsEmpty());
    drawFrame();
    afterPaint.runPending();
    EXPECT_THAT(feedback.messages(),
                ElementsAre(ShownMessage{"", "The image display shows no item: no item is "
                                             "selected. Choose a sample image, or the layout "
                                             "\"Display All (MDS)\"."}));

    // Drawn again, then empty again: told again.
    *data.itemSelection() = {{2, 0}};
    EXPECT_EQ(OfKind(drawFrame(), PaintCall::Kind::TexturedQuad).size(), 1u);
    data.itemSelection()->clear();
    drawFrame();
    afterPaint.runPending();
    EXPECT_EQ(feedback.messages().size(), 2u);
}

TEST_P(AnotherDatasetTest, GetsFreshThumbnailsPositionsAndMissingFileMessages) {
    addImage("0.png", SolidImage(64, 64, 255, 255, 255));
    ASSERT_TRUE(openDataset("first", {{"0.png", 0.2, 0.2}, {"1.png", 0.4, 0.4}}));
    drawFrame();
    afterPaint.runPending();
    display().layout().setPosition(0, 0.9f, 0.9f); // dragged away
    const TextureHandle firstTexture = textureOf(0);
    ASSERT_FALSE(firstTexture.isNone());

    const bool attachedMeanwhile = GetParam();
    if (!attachedMeanwhile)
        modes.setMode(&canvas, DisplayMode::None);
    addImage("0.png", SolidImage(64, 64, 0, 0, 0));
    ASSERT_TRUE(openDataset("second", {{"0.png", 0.7, 0.3}, {"1.png", 0.3, 0.7}}));
    modes.setMode(&canvas, DisplayMode::Image);
    const std::vector<PaintCall> shapes = drawFrame();
    ASSERT_NE(textureOf(0), firstTexture);
    EXPECT_EQ(canvas.texels(textureOf(0))[4 * 65], 1.0f) << "the new dataset's black image";
    ExpectBox(OfKind(shapes, PaintCall::Kind::TexturedQuad).at(0), 0.7, 0.3, 0.05, 0.05);

    afterPaint.runPending();
    ASSERT_EQ(feedback.messages().size(), 2u);
    EXPECT_EQ(feedback.messages()[1].text, MissingImages::message(imagePath("1.png")));
}

// Also on a canvas that showed no image display while the dataset changed.
INSTANTIATE_TEST_SUITE_P(ImageDisplay, AnotherDatasetTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Attached" : "DetachedMeanwhile";
                         });

// The mark is drawn over the thumbnail: marking another item reads no image again.
TEST_F(ImageDisplayTest, TheMarkedItemsThumbnailHasARedFrameDrawnOverIt) {
    for (const ImageItem& item : kFour)
        addImage(item.name, SolidImage(64, 64, 255, 255, 255));
    ASSERT_TRUE(openDataset("four", kFour));
    drawFrame();
    reader.reads.clear();
    const std::vector<float>& plain = canvas.texels(textureOf(1));
    EXPECT_EQ(std::vector<float>(plain.begin(), plain.begin() + 4),
              (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    const size_t secondTexel = 4 * (64 + 1);
    EXPECT_EQ(std::vector<float>(plain.begin() + secondTexel, plain.begin() + secondTexel + 4),
              (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));

    int index = -1;
    ASSERT_TRUE(data.setItemIndexByName("2.png", index));
    const std::vector<PaintCall> shapes = drawFrame();
    EXPECT_THAT(reader.reads, IsEmpty());
    const std::vector<PaintCall> bands = OfKind(shapes, PaintCall::Kind::Quad);
    ASSERT_EQ(bands.size(), 4u) << "one band a side, of the marked item alone";
    PaintCall thumbnail;
    for (const PaintCall& quad : OfKind(shapes, PaintCall::Kind::TexturedQuad))
        if (quad.texture == textureOf(2))
            thumbnail = quad;
    ASSERT_EQ(thumbnail.points.size(), 2u);
    const double texel = (thumbnail.points[1].x - thumbnail.points[0].x) / 64.0;
    EXPECT_EQ(RgbaOf(bands[0].color), (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_GT(bands[0].z, thumbnail.z);
    EXPECT_NEAR(bands[0].points[0].x, thumbnail.points[0].x, 1e-9);
    EXPECT_NEAR(bands[0].points[1].y - bands[0].points[0].y, 2 * texel, 1e-9);
    EXPECT_NEAR(bands[2].points[1].x - bands[2].points[0].x, 2 * texel, 1e-9);
}

TEST_F(ImageDisplayTest, FramesShowTheCurrentTheSecondAndTheFilteredItems) {
    for (const ImageItem& item : kFour)
        addImage(item.name, SolidImage(64, 64, 255, 255, 255));
    ASSERT_TRUE(openDataset("four", kFour));
    *data.itemSelection() = {{1, 0}, {2, 1}};
    drawFrame();
    modes.setImageCurrentItem(0);
    data.imageView().setSampleImage(1); // framed as the second item

    const std::vector<PaintCall> shapes = drawFrame();
    std::vector<Rgba> frames;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i].kind != PaintCall::Kind::LineStrip)
            continue;
        frames.push_back(RgbaOf(shapes[i].color));
        EXPECT_EQ(shapes[i].lineWidth, 1.5f);
        EXPECT_EQ(shapes[i].points.size(), 5u);
        EXPECT_EQ(shapes[i].points.front().x, shapes[i].points.back().x);
        EXPECT_EQ(shapes[i].points.front().y, shapes[i].points.back().y);
        ASSERT_EQ(shapes[i - 1].kind, PaintCall::Kind::TexturedQuad) << "around its thumbnail";
        EXPECT_NEAR(shapes[i].z, shapes[i - 1].z + 0.00001, 1e-9);
        EXPECT_EQ(shapes[i].points[0].x, shapes[i - 1].points[0].x);
        EXPECT_EQ(shapes[i].points[0].y, shapes[i - 1].points[0].y);
    }
    // Item 3 is neither current, second nor filtered: no frame.
    EXPECT_THAT(frames, ElementsAre(Rgba{1, 0, 0, 1}, Rgba{1, 0, 1, 1}, Rgba{0, 1, 0, 1}));
}

TEST_F(ImageDisplayTest, AnActiveFilterHidesItemsThatCanStillBeHit) {
    for (const ImageItem& item : kFour)
        addImage(item.name, SolidImage(64, 64, 255, 255, 255));
    ASSERT_TRUE(openDataset("four", kFour));
    *data.itemSelection() = {{2, 0}};
    data.imageView().setItemLayout(ItemLayout::Selected);

    const std::vector<PaintCall> quads = OfKind(drawFrame(), PaintCall::Kind::TexturedQuad);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, textureOf(2));
    EXPECT_EQ(display().hitTest(Point2d(0.61, 0.59)), 1);
    EXPECT_EQ(display().hitTest(Point2d(0.05, 0.95)), -1);

    data.imageView().setItemLayout(ItemLayout::Rainfall);
    EXPECT_EQ(OfKind(drawFrame(), PaintCall::Kind::TexturedQuad).size(), 4u);
}

// Repaints draw from the items and places the display kept, and show every change of what
// those came from: a drag, a selection's zoom, the query.
TEST_F(ImageDisplayTest, RepaintsFollowTheLayoutAndTheQueryOfTheKeptItems) {
    for (const ImageItem& item : kFour)
        addImage(item.name, SolidImage(64, 64, 9, 9, 9));
    ASSERT_TRUE(openDataset("four", kFour));
    auto quadOf = [this](const std::vector<PaintCall>& quads, int id) {
        for (const PaintCall& quad : quads)
            if (quad.texture == textureOf(id))
                return quad;
        ADD_FAILURE() << "no thumbnail of item " << id;
        return PaintCall{};
    };
    ASSERT_EQ(OfKind(drawFrame(), PaintCall::Kind::TexturedQuad).size(), 4u);
    EXPECT_TRUE(display().rows().holds(data)) << "kept for the next repaint";

    display().layout().setPosition(1, 0.3f, 0.7f);
    display().layout().select(2);
    std::vector<PaintCall> quads = OfKind(drawFrame(), PaintCall::Kind::TexturedQuad);
    ExpectBox(quadOf(quads, 1), 0.3, 0.7, 0.05, 0.05);
    ExpectBox(quadOf(quads, 2), 0.8, 0.2, 0.1, 0.1);
    EXPECT_EQ(display().hitTest(Point2d(0.31, 0.69)), 1);

    // The sample decides which items there are: a new one reads them again. The item order of
    // the glyphs does not (the items are read unsorted), nor does any other setting.
    data.querySettings()->setSortDimension(data.currentDimensions()->at(0)->id());
    data.setMaskValue("x");
    EXPECT_TRUE(display().rows().holds(data));
    data.querySettings()->redrawWindow();
    EXPECT_FALSE(display().rows().holds(data));
    quads = OfKind(drawFrame(), PaintCall::Kind::TexturedQuad);
    EXPECT_TRUE(display().rows().holds(data));
    ASSERT_EQ(quads.size(), 4u);
    ExpectBox(quadOf(quads, 1), 0.3, 0.7, 0.05, 0.05); // the drag outlives a new reading
}

// A new selection, sample item or threshold moves and filters the thumbnails it has.
TEST_F(ImageDisplayTest, ResettingTheLayoutsKeepsTheThumbnails) {
    for (const ImageItem& item : kFour)
        addImage(item.name, SolidImage(64, 64, 255, 255, 255));
    ASSERT_TRUE(openDataset("four", kFour));
    drawFrame();
    const TextureHandle before = textureOf(0);
    ASSERT_FALSE(before.isNone());
    reader.reads.clear();
    canvas.clearCalls();
    data.selectSimilarItems(0.5f); // a new item selection
    drawFrame();
    EXPECT_THAT(reader.reads, IsEmpty());
    EXPECT_EQ(textureOf(0), before);
    for (const std::string& call : canvas.calls())
        EXPECT_EQ(call.find("ImageTextures"), std::string::npos) << call;
}

} // namespace
