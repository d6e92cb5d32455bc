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
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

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

// Opens the dataset through the main frame and shows it in the parallel-coordinates display.
void ShowInParallelCoordinates(AppSession& session, const std::string& dataset) {
    MainFrame* frame = session.mainFrame();
    GlCanvas* canvas = frame->canvas();
    ASSERT_TRUE(WaitUntilShownOnScreen(canvas));
    ASSERT_TRUE(frame->openFile(dataset));
    // The main frame's display command, which no menu item carries.
    wxCommandEvent command(wxEVT_MENU, MainFrame::ID_VIEW_PARALLEL);
    frame->GetEventHandler()->ProcessEvent(command);
    for (int i = 0; i < 20; ++i)
        LetToolkitRun();
    EXPECT_TRUE(TakeInterceptedDialogs().empty());
    ASSERT_NE(dynamic_cast<ParallelCoordinatesDisplay*>(session.modeManager()->displayOf(canvas)),
              nullptr);
}

TEST(ParallelCoordinatesGui, TheMainWindowShowsTheCarsAsPolylinesAcrossLabelledAxes) {
    AppSession session;
    StartInFileMode(session);
    MainFrame* frame = session.mainFrame();
    GlCanvas* canvas = frame->canvas();
    ASSERT_NO_FATAL_FAILURE(ShowInParallelCoordinates(session, SampleDataset("cars.okc")));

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

// A name far longer than the band above the axes, on the last axis, shrinks and loses its end to
// stay inside the window instead of running out at its top and right edges.
TEST(ParallelCoordinatesGui, LongDimensionNamesStayInsideTheCanvas) {
    TempFolder folder;
    const std::string longName(60, 'W');
    folder.write("long.okc",
                 "2 3\nshort\n" + longName + "\n0 1 5\n0 1 5\n0.1 0.2\n0.5 0.9\n0.8 0.4\n");
    AppSession session;
    StartInFileMode(session);
    MainFrame* frame = session.mainFrame();
    GlCanvas* canvas = frame->canvas();
    ASSERT_NO_FATAL_FAILURE(ShowInParallelCoordinates(session, folder.path("long.okc")));

    const wxImage picture = canvas->snapshot();
    ASSERT_TRUE(picture.IsOk());
    // Light grey and white: the text's smoothed edges count too.
    auto lightIn = [&](int left, int top, int width, int height) {
        int light = 0;
        for (int row = top; row < top + height; ++row)
            for (int column = left; column < left + width; ++column)
                light += std::min({picture.GetRed(column, row), picture.GetGreen(column, row),
                                   picture.GetBlue(column, row)}) > 120
                             ? 1
                             : 0;
        return light;
    };
    const int w = picture.GetWidth(), h = picture.GetHeight();
    EXPECT_EQ(lightIn(0, 0, w, 2), 0) << "the top edge cuts no label";
    EXPECT_EQ(lightIn(w - 2, 0, 2, h), 0) << "the right edge cuts no label";
    // The long name still shows, above and to the right of its axis's top.
    const Point2d top = canvas->project(Point2d(1.0 - 1.0 / 4, 1.0));
    EXPECT_GT(lightIn(static_cast<int>(top.x), 0, w - static_cast<int>(top.x),
                      h - static_cast<int>(top.y)),
              40);
    EXPECT_TRUE(SaveScreenshot(CaptureWindow(frame, canvas), "parallel-long-names"));

    delete frame;
    LetToolkitRun();
    session.stop();
}

} // namespace
