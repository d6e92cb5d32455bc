// The bin display in the main window on the cars dataset: all eight dimensions are too many to
// stack, which the user is told once; three of them are stacked. Saves a picture for a person
// to look at: build/screenshots/bin-display.png.
#include "AppTestSupport.h"
#include "InterfaceTestSupport.h"

#include "basic/BinLimitNotice.h"
#include "basic/DimensionSet.h"
#include "display/DisplayMode.h"
#include "display/Texture.h"
#include "interface/AppSession.h"
#include "interface/MainFrame.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <vector>

namespace {

struct Pixel {
    int red, green, blue;
};

Pixel PixelAt(const wxImage& picture, GlCanvas* canvas, double x, double y) {
    const Point2d window = canvas->project(Point2d(x, y));
    const int column = static_cast<int>(window.x);
    const int row = picture.GetHeight() - 1 - static_cast<int>(window.y);
    return {picture.GetRed(column, row), picture.GetGreen(column, row),
            picture.GetBlue(column, row)};
}

void LetThePaintsAndWhatWaitsForThemRun() {
    for (int i = 0; i < 20; ++i)
        LetToolkitRun();
}

TEST(BinDisplayGui, StacksThreeDimensionsOfTheCarsAndRefusesAllEightOnce) {
    DimensionSet three; // outlives the data manager, which draws it
    AppSession session;
    StartInFileMode(session);
    MainFrame* frame = session.mainFrame();
    GlCanvas* canvas = frame->canvas();
    DataManager* data = session.dataManager();

    frame->setDisplayMode(DisplayMode::Bin);
    ASSERT_TRUE(WaitUntilShownOnScreen(canvas));
    ASSERT_TRUE(frame->openFile(SampleDataset("cars.okc")));
    LetThePaintsAndWhatWaitsForThemRun();
    canvas->render();
    LetThePaintsAndWhatWaitsForThemRun();
    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u) << "one message, however often the canvas was painted";
    EXPECT_EQ(shown[0].className, "wxMessageDialog");
    EXPECT_EQ(shown[0].title, BinLimitNotice::kCaption);
    EXPECT_EQ(shown[0].message, BinLimitNotice::kText);

    // Cylinders and horsepower nest along x (5 x 5 columns), the origin along y (3 rows).
    for (const char* name : {"Cylinders", "Origin", "Horsepower"})
        three.add(data->dimensions()->findByName(name));
    ASSERT_EQ(three.count(), 3);
    data->setCurrentDimensions(&three);
    LetThePaintsAndWhatWaitsForThemRun();
    EXPECT_TRUE(TakeInterceptedDialogs().empty());

    const wxImage picture = canvas->snapshot();
    ASSERT_TRUE(picture.IsOk());
    // The outermost vertical line, over the glyphs.
    const Pixel line = PixelAt(picture, canvas, 0.2, 0.5 / 3);
    EXPECT_NEAR(line.red, 227, 3);
    EXPECT_NEAR(line.green, 26, 3);
    int occupied = 0;
    for (int cylinders = 0; cylinders < 5; ++cylinders) {
        for (int origin = 0; origin < 3; ++origin) {
            for (int horsepower = 0; horsepower < 5; ++horsepower) {
                const int bin = cylinders * 15 + origin * 5 + horsepower;
                SCOPED_TRACE("bin " + std::to_string(bin));
                TextureRecord glyph;
                const bool hasGlyph = canvas->findImageTexture(TextureLayer::BinGlyphs, bin, glyph);
                occupied += hasGlyph;
                // The middle of a glyph is the green between its squares; an empty cell is
                // black.
                const Pixel middle =
                    PixelAt(picture, canvas, cylinders / 5.0 + horsepower / 25.0 + 0.02,
                            origin / 3.0 + 0.5 / 3);
                EXPECT_LT(middle.red, 10);
                EXPECT_LT(middle.blue, 10);
                if (hasGlyph)
                    EXPECT_GE(middle.green, 70);
                else
                    EXPECT_LT(middle.green, 10);
            }
        }
    }
    EXPECT_GT(occupied, 5);
    EXPECT_LT(occupied, 75);

    const wxImage shot = CaptureWindow(frame, canvas);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(SaveScreenshot(shot, "bin-display"));

    data->setCurrentDimensions(data->dimensions());
    LetThePaintsAndWhatWaitsForThemRun();
    EXPECT_EQ(TakeInterceptedDialogs().size(), 1u) << "the refused selection again";

    delete frame;
    LetToolkitRun();
    session.stop();
}

} // namespace
