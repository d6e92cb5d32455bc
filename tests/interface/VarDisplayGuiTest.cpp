// The VaR display on the OpenGL canvas under Xvfb: real pixels of glyphs, and a picture of the
// main window showing the sample datasets, for a person to look at:
// build/screenshots/var-display.png and build/screenshots/var-display-breast-cancer.png.
#include "AppTestSupport.h"
#include "InterfaceTestSupport.h"

#include "basic/DimensionSet.h"
#include "display/ColorScheme.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/VarDisplay.h"
#include "interface/AppSession.h"
#include "interface/MainFrame.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>

namespace {

const wxSize kCanvasSize(300, 300);

struct Rgb {
    int r, g, b;
};

Rgb Shown(const Color& c) {
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f)};
}

// A flat dataset of numeric columns on the range 0 .. 10, one row per item.
std::string WriteDataset(const std::string& path, const std::vector<std::string>& names,
                         const std::vector<std::vector<double>>& rows) {
    std::ofstream out(path);
    out << names.size() << " " << rows.size() << "\n";
    for (const std::string& name : names)
        out << name << "\n";
    for (size_t i = 0; i < names.size(); ++i)
        out << "0 10 5\n";
    for (const std::vector<double>& row : rows) {
        for (double v : row)
            out << v << " ";
        out << "\n";
    }
    return path;
}

// A VaR display on a 300 x 300 canvas of its own frame, its glyphs without labels.
class VarGlTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("var-gl-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        modes.setDataManager(&data);
        data.setModeManager(&modes);
        modes.registerDisplay(DisplayMode::Var,
                              [] { return std::make_unique<VarDisplay>([] { return 0.5; }); });
        frame = new wxFrame(nullptr, wxID_ANY, "VaR");
        canvas = new GlCanvas(frame);
        frame->SetClientSize(kCanvasSize);
        frame->Show();
        ASSERT_TRUE(WaitUntilShownOnScreen(canvas, kCanvasSize));
        modes.setMode(canvas, DisplayMode::Var);
        var = static_cast<VarDisplay*>(modes.display(DisplayMode::Var));
        data.setLabelMode(LabelMode::Hidden);
    }
    void TearDown() override {
        data.reset(); // tells the display while its canvas is still there
        delete frame;
        std::filesystem::remove_all(folder);
    }
    // With the dimension positions of a .pos made after the data, when given.
    void open(const std::vector<std::string>& names, const std::vector<std::vector<double>>& rows,
              const std::string& positions = "") {
        const std::string path = WriteDataset((folder / "data.okc").string(), names, rows);
        if (!positions.empty())
            std::ofstream(folder / "data.pos") << positions;
        ASSERT_TRUE(data.openDataset(path));
        canvas->render(); // places the glyphs
    }
    // Every glyph at the centre with the half size.
    void stack(float half) {
        data.varView().setGlyphSize(half);
        for (int id = 0; id < data.dimensions()->count(); ++id)
            var->layout().setPosition(id, 0.5f, 0.5f);
    }
    Rgb palette(float value) {
        return Shown(modes.colorScheme()->mapValue(ColorScheme::Palette, 0, value));
    }
    // The mipmapped texture is sampled linearly: a pixel takes a trace of its neighbours.
    void expectPixel(const wxImage& image, double x, double y, Rgb expected, int tolerance = 5) {
        const Point2d window = canvas->project(Point2d(x, y));
        const int column = static_cast<int>(window.x);
        const int row = image.GetHeight() - 1 - static_cast<int>(window.y);
        EXPECT_NEAR(image.GetRed(column, row), expected.r, tolerance) << "at " << x << ", " << y;
        EXPECT_NEAR(image.GetGreen(column, row), expected.g, tolerance) << "at " << x << ", " << y;
        EXPECT_NEAR(image.GetBlue(column, row), expected.b, tolerance) << "at " << x << ", " << y;
    }

    std::filesystem::path folder;
    DataManager data;
    ModeManager modes;
    wxFrame* frame = nullptr;
    GlCanvas* canvas = nullptr;
    VarDisplay* var = nullptr;
};

TEST_F(VarGlTest, AGlyphShowsItsItemsInTheirPaletteColour) {
    open({"Level"}, std::vector<std::vector<double>>(16, {5.0}));
    stack(0.3f);
    const wxImage image = canvas->snapshot();
    expectPixel(image, 0.5, 0.5, palette(0.5f));
    expectPixel(image, 0.1, 0.1, {0, 0, 0}); // the background outside the glyph
}

TEST_F(VarGlTest, TheGlyphRaisedLastIsDrawnInFront) {
    open({"Low", "High"}, std::vector<std::vector<double>>(16, {0.0, 10.0}));
    stack(0.3f);
    ASSERT_NE(palette(0.0f).b, palette(1.0f).b);
    for (int id : {0, 1, 0}) {
        var->layout().raise(id);
        expectPixel(canvas->snapshot(), 0.5, 0.5, palette(id == 0 ? 0.0f : 1.0f));
    }
}

TEST_F(VarGlTest, AThreeByFourGlyphKeepsItsLastRow) {
    std::vector<std::vector<double>> rows(10, {0.0});
    rows[9] = {10.0}; // the last item: alone in the fourth row
    // Positions that keep the items in their order: no sort dimension.
    open({"Ten"}, rows, "0.5 0.5\n-1");
    data.setGlyphStyle(VarGlyphStyle::PixelHorizontal);
    stack(0.4f);
    const wxImage image = canvas->snapshot();
    // Texel (column, row) of the 3 x 4 texture drawn over 0.1 .. 0.9.
    auto texel = [](int column, int row) {
        return Point2d(0.1 + 0.8 * (column + 0.5) / 3.0, 0.1 + 0.8 * (row + 0.5) / 4.0);
    };
    const Point2d first = texel(0, 0), last = texel(0, 3), empty = texel(2, 3);
    expectPixel(image, first.x, first.y, palette(0.0f));
    expectPixel(image, last.x, last.y, palette(1.0f));
    expectPixel(image, empty.x, empty.y, {0, 0, 0});
}

// A file of thousands of dimensions on a small canvas: the glyphs beyond the first thousand share
// atlas pages and show as their own textures would, and labels are made only where they can be
// read, rather than a texture for every glyph and every label.
TEST_F(VarGlTest, AWideFileMakesTexturesOnlyForWhatCanBeSeen) {
    constexpr int kDimensions = 3000;
    std::vector<std::string> names;
    for (int d = 0; d < kDimensions; ++d)
        names.push_back("dimension" + std::to_string(d));
    std::vector<double> row(kDimensions, 0.0);
    row.back() = 10.0;
    open(names, std::vector<std::vector<double>>(4, row));
    var->layout().setSize(0.002f);
    for (int id = 0; id + 1 < kDimensions; ++id)
        var->layout().setPosition(id, 0.05f, 0.05f);
    var->layout().setSize(0.3f);
    var->layout().setPosition(kDimensions - 1, 0.5f, 0.5f);
    var->layout().raise(kDimensions - 1);
    expectPixel(canvas->snapshot(), 0.5, 0.5, palette(1.0f));

    data.setLabelMode(LabelMode::All);
    stack(0.01f);
    canvas->render();
    canvas->windowSize(); // the canvas's context current
    int textures = 0;
    for (GLuint name = 1; name < 4 * kDimensions; ++name)
        textures += glIsTexture(name) ? 1 : 0;
    // One a glyph and one a label would be 6,000; the first thousand glyphs keep their own.
    EXPECT_GT(textures, 1000);
    EXPECT_LT(textures, 1500);
}

// A right click on a glyph keeps the items of the upper half of its dimension's values, the
// lower half with shift, in every glyph: the others turn black.
TEST_F(VarGlTest, ARightClickOnAGlyphKeepsHalfOfTheItemsInEveryGlyph) {
    std::vector<std::vector<double>> rows(8, {0.0, 5.0});
    rows.resize(16, {10.0, 5.0});
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "lower half" : "upper half");
        open({"Key", "Level"}, rows);
        data.setGlyphStyle(VarGlyphStyle::PixelHorizontal);
        data.setLabelMode(LabelMode::Hidden);
        data.varView().setGlyphSize(0.2f);
        var->layout().setPosition(0, 0.25f, 0.5f);
        var->layout().setPosition(1, 0.75f, 0.5f);
        canvas->render();
        // The texel centres of a 4 x 4 glyph drawn over the box around the centre.
        auto texels = [](double centre) {
            std::vector<Point2d> points;
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    points.emplace_back(centre - 0.2 + 0.4 * (column + 0.5) / 4.0,
                                        0.3 + 0.4 * (row + 0.5) / 4.0);
            return points;
        };
        // How many texels show the colour, and how many black.
        auto count = [this](const wxImage& image, const std::vector<Point2d>& points, Rgb colour) {
            std::pair<int, int> shownAndBlack{0, 0};
            for (const Point2d& point : points) {
                const Point2d window = canvas->project(point);
                const int column = static_cast<int>(window.x);
                const int row = image.GetHeight() - 1 - static_cast<int>(window.y);
                const Rgb pixel{image.GetRed(column, row), image.GetGreen(column, row),
                                image.GetBlue(column, row)};
                auto near = [&pixel](Rgb expected) {
                    return std::abs(pixel.r - expected.r) <= 8 &&
                           std::abs(pixel.g - expected.g) <= 8 &&
                           std::abs(pixel.b - expected.b) <= 8;
                };
                shownAndBlack.first += near(colour) ? 1 : 0;
                shownAndBlack.second += near({0, 0, 0}) ? 1 : 0;
            }
            return shownAndBlack;
        };
        const Rgb kept = palette(shift ? 0.0f : 1.0f);
        wxImage image = canvas->snapshot();
        EXPECT_EQ(count(image, texels(0.75), palette(0.5f)), std::make_pair(16, 0));
        EXPECT_EQ(count(image, texels(0.25), kept), std::make_pair(8, 0));

        for (const wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(WindowPointOf(canvas, Point2d(0.25, 0.5)));
            event.SetShiftDown(shift);
            event.SetEventObject(canvas);
            canvas->GetEventHandler()->ProcessEvent(event);
        }
        image = canvas->snapshot();
        EXPECT_EQ(count(image, texels(0.75), palette(0.5f)), std::make_pair(8, 8));
        EXPECT_EQ(count(image, texels(0.25), kept), std::make_pair(8, 8));
    }
}

class VarScreenshot : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(VarScreenshot, TheMainWindowShowsOneGlyphPerDimension) {
    const auto [dataset, picture] = GetParam();
    AppSession session;
    StartInFileMode(session);
    MainFrame* frame = session.mainFrame();
    ASSERT_TRUE(WaitUntilShownOnScreen(frame->canvas()));
    ASSERT_TRUE(frame->openFile(SampleDataset(dataset)));
    for (int i = 0; i < 20; ++i) // let the toolkit paint every control
        LetToolkitRun();

    const wxImage shot = CaptureWindow(frame, frame->canvas());
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(SaveScreenshot(shot, picture));

    // Every dimension's glyph was drawn: at its centre lies it or one drawn over it.
    auto* var = dynamic_cast<VarDisplay*>(session.modeManager()->display(DisplayMode::Var));
    ASSERT_NE(var, nullptr);
    const int dimensions = session.dataManager()->dimensions()->count();
    for (int id = 0; id < dimensions; ++id) {
        float x, y;
        var->layout().position(id, x, y);
        const int found = var->hitTest(x, y);
        ASSERT_GE(found, 0) << id;
        if (found != id) {
            EXPECT_GE(var->layout().depth(found), var->layout().depth(id)) << id;
        }
    }

    session.dataManager()->reset(); // while the canvas is still there
    delete frame;
    LetToolkitRun();
    session.stop();
}

INSTANTIATE_TEST_SUITE_P(SampleDatasets, VarScreenshot,
                         testing::Values(std::pair{"cars.okc", "var-display"},
                                         std::pair{"breast_cancer.okc",
                                                   "var-display-breast-cancer"}));

} // namespace
