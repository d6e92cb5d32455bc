/*
 * Plays scripted mouse input against the image display and checks what follows from it: which
 * canvas renders and cursor changes happen, which window calls go out, whether item 1 is selected,
 * and where its thumbnail is drawn. Each Case in kCases becomes one parameterised test. SetUp
 * opens a two-item dataset through ImageDisplayFixture and clears the recorded calls, play feeds
 * each Step to the mode manager, and the test then draws one frame and finds item 1's quad through
 * its texture.
 */
#include "ImageTestSupport.h"

#include "display/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAreArray;

// Button 0 is the left button, 1 the middle and 2 the right; moves carry -1. Shift and control
// reach the canvas only on Down and DoubleClick steps, so any set on Up or Move has no effect.
struct Step {
    enum Kind { Down, Up, DoubleClick, Move } kind;
    int button;
    Point2d at;
    bool shift = false;
    bool control = false;
};

// What a script of mouse input did to item 1, which lies at (0.5, 0.5) under item 0 at
// (0.52, 0.5); "$" in a window call stands for the dataset's folder.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> canvasCalls; // renders and cursors
    std::vector<std::string> windowCalls;
    bool selected;
    Point2d centre;
    bool inFront;
};

// Item 1's thumbnail spans 0.45 to 0.55 and item 0's spans 0.47 to 0.57 (half-width 0.05), so x =
// 0.46 hits item 1 alone.
const Point2d kOnItem1Only(0.46, 0.5);
const Point2d kBesideAll(0.1, 0.9);

// In the control drag case the hand cursor appears on the press, each motion renders, a release of
// any button restores the arrow, and the move after the release no longer drags.
const Case kCases[] = {
    {"a left click raises the thumbnail and redraws",
     {{Step::Down, 0, kOnItem1Only}, {Step::Up, 0, kOnItem1Only}},
     {"render"},
     {},
     false,
     {0.5, 0.5},
     true},
    {"a shift click selects and zooms the thumbnail",
     {{Step::Down, 0, kOnItem1Only, true}, {Step::Up, 0, kOnItem1Only}},
     {"render"},
     {},
     true,
     {0.5, 0.5},
     true},
    {"a second shift click deselects it",
     {{Step::Down, 0, kOnItem1Only, true},
      {Step::Up, 0, kOnItem1Only},
      {Step::Down, 0, kOnItem1Only, true},
      {Step::Up, 0, kOnItem1Only}},
     {"render", "render"},
     {},
     false,
     {0.5, 0.5},
     true},
    {"a control drag moves the thumbnail on every motion until any release",
     {{Step::Down, 0, kOnItem1Only, false, true},
      {Step::Move, -1, {0.3, 0.3}},
      {Step::Move, -1, {0.2, 0.25}},
      {Step::Up, 2, {0.2, 0.25}},
      {Step::Move, -1, {0.9, 0.9}}},
     {"setHandCursor", "render", "render", "setArrowCursor"},
     {},
     false,
     {0.2, 0.25},
     true},
    {"a press without control never drags",
     {{Step::Down, 0, kOnItem1Only}, {Step::Move, -1, {0.3, 0.3}}, {Step::Up, 0, {0.3, 0.3}}},
     {"render"},
     {},
     false,
     {0.5, 0.5},
     true},
    {"a middle press changes nothing",
     {{Step::Down, 1, kOnItem1Only, true, false}, {Step::Up, 1, kOnItem1Only}},
     {},
     {},
     false,
     {0.5, 0.5},
     false},
    {"a press beside every thumbnail changes nothing",
     {{Step::Down, 0, kBesideAll, true, true},
      {Step::Move, -1, {0.3, 0.3}},
      {Step::Up, 2, kBesideAll},
      {Step::DoubleClick, 0, kBesideAll}},
     {},
     {},
     false,
     {0.5, 0.5},
     false},
    {"a right click makes the item the sample image by its name",
     {{Step::Down, 2, kOnItem1Only}, {Step::Up, 2, kOnItem1Only}},
     {},
     {"selectSampleImage named-one.png"},
     false,
     {0.5, 0.5},
     false},
    {"a left double click opens the item's image at full size",
     {{Step::DoubleClick, 0, kOnItem1Only}},
     {},
     {"openImageViewer $images/named-one.png"},
     false,
     {0.5, 0.5},
     false},
    {"a right double click opens nothing",
     {{Step::DoubleClick, 2, kOnItem1Only}},
     {},
     {},
     false,
     {0.5, 0.5},
     false},
};

class ImageMouseTest : public ::testing::TestWithParam<Case>, public ImageDisplayFixture {
protected:
    // Both thumbnails are drawn once so their textures exist, and the calls made while opening are
    // cleared so that only the script's calls are compared.
    void SetUp() override {
        addImage("zero.png", SolidImage(64, 64, 255, 255, 255));
        addImage("named-one.png", SolidImage(64, 64, 255, 255, 255));
        ASSERT_TRUE(openDataset("mouse", {{"zero.png", 0.52, 0.5}, {"named-one.png", 0.5, 0.5}}));
        drawFrame();
        canvas.clearCalls();
    }

    void play(const Step& step) {
        switch (step.kind) {
        case Step::Down:
            canvas.recordModifiers(step.shift, step.control, false);
            modes.mouseDown(&canvas, step.button, step.at);
            break;
        case Step::Up:
            modes.mouseUp(&canvas, step.button, step.at);
            break;
        case Step::DoubleClick:
            canvas.recordModifiers(step.shift, step.control, false);
            modes.mouseDoubleClick(&canvas, step.button, step.at);
            break;
        case Step::Move:
            modes.mouseMove(&canvas, step.at);
            break;
        }
    }

    // Finds item id's thumbnail quad by the texture name recorded for it; if none is drawn, it
    // records a failure and returns the first shape so the caller still gets a reference.
    const PaintCall& quadOf(const std::vector<PaintCall>& shapes, int id) {
        TextureRecord record;
        canvas.findImageTexture(TextureLayer::ImageThumbnails, id, record);
        for (const PaintCall& shape : shapes)
            if (shape.kind == PaintCall::Kind::TexturedQuad && shape.texture == record.name)
                return shape;
        ADD_FAILURE() << "no thumbnail of item " << id;
        return shapes.front();
    }
};

TEST_P(ImageMouseTest, Input) {
    const Case& c = GetParam();
    for (const Step& step : c.steps)
        play(step);

    // Only renders and cursor changes are compared, so other canvas calls made during input don't
    // matter to the cases.
    std::vector<std::string> canvasCalls;
    for (const std::string& call : canvas.calls())
        if (call == "render" || call.find("Cursor") != std::string::npos)
            canvasCalls.push_back(call);
    EXPECT_THAT(canvasCalls, ElementsAreArray(c.canvasCalls));
    std::vector<std::string> windowCalls;
    // Replaces "$" with the dataset's folder path, which ends in a separator, so "$images/x.png"
    // becomes that folder's images/x.png.
    for (std::string call : c.windowCalls) {
        const size_t folderAt = call.find('$');
        if (folderAt != std::string::npos)
            call.replace(folderAt, 1, folder.path(""));
        windowCalls.push_back(call);
    }
    EXPECT_THAT(links.calls, ElementsAreArray(windowCalls));
    EXPECT_EQ(display().layout().isSelected(1), c.selected);

    const std::vector<PaintCall> shapes = drawFrame();
    const PaintCall& item1 = quadOf(shapes, 1);
    // A selected thumbnail is drawn at twice its size, so its half-width goes from 0.05 to 0.1.
    const double half = c.selected ? 0.1 : 0.05; // zoomed by the default factor 2
    EXPECT_NEAR((item1.points[0].x + item1.points[1].x) / 2, c.centre.x, 1e-6);
    EXPECT_NEAR((item1.points[0].y + item1.points[1].y) / 2, c.centre.y, 1e-6);
    EXPECT_NEAR(item1.points[1].x - item1.points[0].x, 2 * half, 1e-6);
    // inFront holds when item 1 is drawn above item 0, which it was not at the start of the test.
    EXPECT_EQ(item1.z > quadOf(shapes, 0).z, c.inFront);
}

INSTANTIATE_TEST_SUITE_P(ImageDisplay, ImageMouseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Keeps only letters and digits from the case's sentence, since test
                             // names may not contain spaces or punctuation.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
