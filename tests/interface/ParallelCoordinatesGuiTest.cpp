// The parallel-coordinates display in the main window: the cars dataset, opened through the main
// frame, then shown in display 102 by the main frame's display command. Saves a picture for a
// person to look at: build/screenshots/parallel-coordinates.png.
#include "AppTestSupport.h"
#include "InterfaceTestSupport.h"

#include "display/ColorScheme.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/ParallelCoordinatesDisplay.h"
#include "interface/AppSession.h"
#include "interface/MainFrame.h"
#include "interface/grcanvas/GlCanvas.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cmath>
#include <cstdlib>

namespace {

bool Near(const wxImage& image, int column, int row, const Color& color) {
    const auto close = [](unsigned char value, float channel) {
        return std::abs(value - std::lround(channel * 255.0f)) <= 8;
    };
    return close(image.GetRed(column, row), color.r) &&
           close(image.GetGreen(column, row), color.g) &&
           close(image.GetBlue(column, row), color.b);
}

// The samples, one a pixel, on the world segment from a to b that show the colour within one
// pixel of the segment: a line one pixel wide may land beside where it was projected.
int CountAlong(GlCanvas* canvas, const wxImage& image, Point2d a, Point2d b, const Color& color) {
    const Point2d from = canvas->project(a), to = canvas->project(b);
    const int steps =
        static_cast<int>(std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y)));
    const auto shows = [&](int column, int row) {
        return column >= 0 && row >= 0 && column < image.GetWidth() && row < image.GetHeight() &&
               Near(image, column, row, color);
    };
    int count = 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = steps > 0 ? static_cast<double>(i) / steps : 0.0;
        const int column = static_cast<int>(std::lround(from.x + (to.x - from.x) * t));
        const int row =
            image.GetHeight() - 1 - static_cast<int>(std::lround(from.y + (to.y - from.y) * t));
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx)
            for (int dy = -1; dy <= 1 && !found; ++dy)
                found = shows(column + dx, row + dy);
        count += found ? 1 : 0;
    }
    return count;
}

TEST(ParallelCoordinatesGui, TheMainWindowShowsTheCarsAsPolylinesAcrossLabelledAxes) {
    AppSession session;
    StartInFileMode(session);
    MainFrame* frame = session.mainFrame();
    GlCanvas* canvas = frame->canvas();

    ASSERT_TRUE(WaitUntilShownOnScreen(canvas));
    ASSERT_TRUE(frame->openFile(SampleDataset("cars.okc")));
    // The main frame's display command, which no menu item carries.
    wxCommandEvent command(wxEVT_MENU, MainFrame::ID_VIEW_PARALLEL);
    frame->GetEventHandler()->ProcessEvent(command);
    for (int i = 0; i < 20; ++i)
        LetToolkitRun();
    EXPECT_TRUE(TakeInterceptedDialogs().empty());
    ASSERT_NE(dynamic_cast<ParallelCoordinatesDisplay*>(session.modeManager()->displayOf(canvas)),
              nullptr);

    const wxImage picture = canvas->snapshot();
    ASSERT_TRUE(picture.IsOk());
    const ColorScheme& colors = *session.modeManager()->colorScheme();
    const Color axis = colors.color(ColorScheme::Axes, 0);
    const Color line = colors.color(ColorScheme::ItemRows, 0);
    const Color black(0, 0, 0, 1), white(1, 1, 1, 1);

    // Eight axes from 1/18 to 17/18; each shows its colour where no polyline covers it, and
    // nothing of it stands between the axes.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const double x = 1.0 / 18 + i * (8.0 / 9) / 7;
        EXPECT_GT(CountAlong(canvas, picture, Point2d(x, 0.0), Point2d(x, 1.0), axis), 10);
        const double between = x + (8.0 / 9) / 14;
        if (i < 7) {
            EXPECT_EQ(
                CountAlong(canvas, picture, Point2d(between, 0.0), Point2d(between, 1.0), axis), 0);
        }
    }
    // Polylines fill the space between the first two axes.
    const double middle = 1.0 / 18 + (8.0 / 9) / 14;
    EXPECT_GT(CountAlong(canvas, picture, Point2d(middle, 0.0), Point2d(middle, 1.0), line), 50);
    // Dimension names above the axes' tops and tick labels beside them: light text on black.
    int light = 0;
    for (int i = 0; i < 8; ++i) {
        const double x = 1.0 / 18 + i * (8.0 / 9) / 7;
        for (double y = 1.0; y < 1.12; y += 0.002)
            light += CountAlong(canvas, picture, Point2d(x, y), Point2d(x + 0.05, y), white);
    }
    EXPECT_GT(light, 40) << "the labels show";
    const Point2d corner = canvas->project(Point2d(-0.01, -0.01));
    EXPECT_TRUE(Near(picture, static_cast<int>(corner.x),
                     picture.GetHeight() - 1 - static_cast<int>(corner.y), black));

    const wxImage shot = CaptureWindow(frame, canvas);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(SaveScreenshot(shot, "parallel-coordinates"));

    delete frame;
    LetToolkitRun();
    session.stop();
}

} // namespace
