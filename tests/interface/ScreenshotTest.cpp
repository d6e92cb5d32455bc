// Saves a picture of the main window showing an opened dataset, for a person to look at:
// build/screenshots/main-window.png.
#include "InterfaceTestSupport.h"

#include "AppTestSupport.h"
#include "basic/ItemRecord.h"
#include "display/ModeManager.h"
#include "display/NodeBuilder.h"
#include "display/Painter.h"
#include "interface/AppSession.h"
#include "interface/MainFrame.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/LayerType.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <memory>
#include <set>

namespace {

// One point per item: two of its normalized values.
class PointNode : public ItemNode {
public:
    double x = 0.0, y = 0.0;
};

class PointBuilder : public ItemBuilderBase {
public:
    PointBuilder(int xDimension, int yDimension) : x_(xDimension), y_(yDimension) {}
    std::unique_ptr<SceneNode> createNode() override { return std::make_unique<PointNode>(); }
    void fillFromItem(SceneNode& node, ItemRecord& item) override {
        auto& point = static_cast<PointNode&>(node);
        point.x = item.value(0, 0, x_);
        point.y = 1.0 - item.value(0, 0, y_);
    }

private:
    int x_, y_;
};

// The display id of the scatter: one of its own, since the start-up has made the VaR display.
constexpr DisplayMode kScatterMode = static_cast<DisplayMode>(190);

// The items of the cars dataset as a scatter of weight against horsepower, with a title.
class ScatterDisplay : public Display {
public:
    ScatterDisplay() { addLayer(LayerType::ItemRows); }
    void beginFrame() override {
        Display::beginFrame();
        Canvas* canvas = currentCanvas();
        canvas->setBackgroundColor(Color(0.1f, 0.1f, 0.15f, 1.0f));
        canvas->clear();
        canvas->painter().setBlending(true);
        canvas->painter().setColor(Color(1, 1, 1, 1));
        canvas->drawLabel("cars.okc: weight (x) against horsepower (y)", 0.0f, 0.0f, 0.0f, 1.0f);
        canvas->painter().setColor(Color(0.4f, 0.4f, 0.5f, 1.0f));
        canvas->painter().drawLineStrip({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0.0);
        canvas->painter().setColor(Color(1.0f, 0.6f, 0.2f, 0.8f));
    }
    std::unique_ptr<ItemBuilderBase> createItemBuilder(DisplayData*, RowSource,
                                                       RowVariant) override {
        return std::make_unique<PointBuilder>(4, 3); // weight, horsepower
    }
    void visitItem(ItemNode& node) override {
        const auto& point = static_cast<PointNode&>(node);
        const double half = 0.004;
        currentCanvas()->painter().fillQuad(
            WorldRect{point.x - half, point.y - half, point.x + half, point.y + half}, 0.0);
    }
};

// The pixels in the colour of the scatter's points, blended once or more over its background.
int PointPixels(const wxImage& image, const wxRect& area) {
    int points = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            points += image.GetRed(x, y) > 180 && image.GetGreen(x, y) > 100 &&
                      image.GetGreen(x, y) < 170 && image.GetBlue(x, y) < 80;
    return points;
}

size_t DistinctColours(const wxImage& image, const wxRect& area) {
    std::set<unsigned long> colours;
    for (int y = area.GetTop(); y <= area.GetBottom(); y += 2)
        for (int x = area.GetLeft(); x <= area.GetRight(); x += 2)
            colours.insert((image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) |
                           image.GetBlue(x, y));
    return colours.size();
}

TEST(Screenshot, TheMainWindowShowingTheCarsDataset) {
    AppSession session;
    StartInFileMode(session);
    MainFrame* frame = session.mainFrame();
    session.modeManager()->registerDisplay(kScatterMode,
                                           [] { return std::make_unique<ScatterDisplay>(); });
    frame->setDisplayMode(kScatterMode);
    ASSERT_TRUE(WaitUntilShownOnScreen(frame->canvas()));
    ASSERT_TRUE(frame->openFile(SampleDataset("cars.okc")));
    for (int i = 0; i < 20; ++i) // let the toolkit paint every control
        LetToolkitRun();

    const wxImage shot = CaptureWindow(frame, frame->canvas());
    ASSERT_TRUE(shot.IsOk());
    ASSERT_TRUE(SaveScreenshot(shot, "main-window"));

    // The canvas part of the picture shows the scatter's points, not a blank window.
    const wxRect canvasArea(frame->canvas()->GetScreenPosition() - frame->GetScreenPosition(),
                            frame->canvas()->GetClientSize());
    ASSERT_NE(dynamic_cast<ScatterDisplay*>(session.modeManager()->displayOf(frame->canvas())),
              nullptr);
    EXPECT_GT(DistinctColours(shot, canvasArea), 3u);
    EXPECT_GT(PointPixels(shot, canvasArea), 100);

    delete frame;
    LetToolkitRun();
    session.stop();
}

} // namespace
