// The canvas on a desktop scaled to 200%: the toolkit must see GDK_SCALE before it starts, so
// these tests have a binary of their own.
#include "InterfaceTestSupport.h"

#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/Painter.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Runs before main() starts the toolkit.
const bool kScaledDesktop = setenv("GDK_SCALE", "2", 1) == 0;

const wxSize kCanvasSize(300, 200); // logical pixels

class GlCanvasScaledTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaledDesktop);
        ASSERT_TRUE(data.openDataset(SampleDataset("cars.okc")));
        modes.setDataManager(&data);
        modes.registerDisplay(DisplayMode::Var, [this] {
            auto display = std::make_unique<ProbeDisplay>();
            probe = display.get();
            return display;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "scaled canvas");
        canvas = new GlCanvas(frame);
        frame->SetClientSize(kCanvasSize);
        frame->Show();
        ASSERT_TRUE(WaitUntilShownOnScreen(canvas, kCanvasSize));
        modes.setMode(canvas, DisplayMode::Var);
        ASSERT_EQ(canvas->GetContentScaleFactor(), 2.0);
    }
    void TearDown() override { delete frame; }

    // Renders `drawing` over black and reads the frame back.
    wxImage draw(std::function<void(Canvas&)> drawing) {
        probe->drawing = [drawing](Canvas& on) {
            on.setBackgroundColor(Color(0, 0, 0, 1));
            on.clear();
            drawing(on);
        };
        return canvas->snapshot();
    }

    DataManager data;
    ModeManager modes;
    ProbeDisplay* probe = nullptr;
    wxFrame* frame = nullptr;
    GlCanvas* canvas = nullptr;
};

TEST_F(GlCanvasScaledTest, TheFrameFillsTheWholeFramebufferAndAClickHitsWhatItShows) {
    const wxImage whole = draw([](Canvas& on) {
        on.painter().setColor(Color(1, 0, 0, 1));
        on.painter().fillQuad(WorldRect{0, 0, 1, 1}, 0.0);
    });
    ASSERT_EQ(whole.GetSize(), wxSize(600, 400));
    // The unit square lies within margins of 25 and 23 logical pixels (30 / 300 and 30 / 200
    // of the world's width and height): twice as many in the framebuffer.
    EXPECT_EQ(whole.GetRed(60, 60), 255);
    EXPECT_EQ(whole.GetRed(540, 340), 255);
    EXPECT_EQ(whole.GetRed(40, 40), 0);
    EXPECT_EQ(whole.GetRed(560, 362), 0);

    const wxPoint click(225, 50);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(click);
    canvas->GetEventHandler()->ProcessEvent(press);
    ASSERT_EQ(probe->input.size(), 1u);
    const Point2d world = probe->input[0].world;
    const wxImage marked = draw([world](Canvas& on) {
        on.painter().setColor(Color(0, 1, 0, 1));
        on.painter().fillQuad(
            WorldRect{world.x - 0.02, world.y - 0.02, world.x + 0.02, world.y + 0.02}, 0.0);
    });
    EXPECT_EQ(marked.GetGreen(2 * click.x, 2 * click.y), 255);
    EXPECT_EQ(marked.GetGreen(2 * click.x + 30, 2 * click.y), 0);
}

TEST_F(GlCanvasScaledTest, ALabelKeepsItsLogicalSizeAtItsAnchor) {
    const TextureRecord label = canvas->textTexture("Lg");
    const wxImage image = draw([](Canvas& on) {
        on.painter().setColor(Color(1, 1, 1, 1));
        on.drawLabel("Lg", 0.5f, 0.5f, 0.0f, 1.0f);
    });
    // The world point (0.5, 0.5) lies at the framebuffer's middle.
    int left = image.GetWidth(), right = -1, top = image.GetHeight(), bottom = -1;
    for (int row = 0; row < image.GetHeight(); ++row) {
        for (int column = 0; column < image.GetWidth(); ++column) {
            if (image.GetRed(column, row) < 200)
                continue;
            left = std::min(left, column);
            right = std::max(right, column);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    ASSERT_GE(right, 0) << "the label is drawn";
    EXPECT_NEAR(left, 300, 4);
    EXPECT_NEAR(bottom, 200, 6);
    EXPECT_GT(right - left, label.contentWidth) << "drawn at twice its raster's size";
    EXPECT_LE(right - left, 2 * label.contentWidth);
    EXPECT_NEAR(std::fabs(canvas->labelHeight()), label.contentHeight * 1.3 / 200, 1e-4);
}

TEST_F(GlCanvasScaledTest, LinesAndPointsKeepTheirSizeInLogicalPixels) {
    // Two vertical lines 2 logical pixels wide, one drawn at once and one batched as glyph
    // frames are, and a point, one logical pixel square.
    const wxImage image = draw([](Canvas& on) {
        Painter& painter = on.painter();
        painter.setColor(Color(1, 0, 0, 1));
        painter.setLineWidth(2.0f);
        painter.drawLineStrip({{0.25, 0.1}, {0.25, 0.9}}, 0.0);
        painter.beginBatch();
        painter.drawLineStrip({{0.75, 0.1}, {0.75, 0.9}}, 0.0);
        painter.endBatch();
        painter.drawPoints({{0.5, 0.5}}, 0.0);
    });
    int lines = 0, point = 0;
    for (int column = 0; column < image.GetWidth(); ++column)
        lines += image.GetRed(column, image.GetHeight() / 4) > 128 ? 1 : 0;
    for (int row = 0; row < image.GetHeight(); ++row)
        point += image.GetRed(image.GetWidth() / 2, row) > 128 ? 1 : 0;
    EXPECT_EQ(lines, 2 * 4);
    EXPECT_EQ(point, 2);
}

} // namespace
