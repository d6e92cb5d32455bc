/*
 * Checks, pixel by pixel, that GlCanvas primitives (ring, sector, line, polygon, arc, overlay
 * fills) and the primitive display colour the pixels expected. The fixture opens the cars dataset,
 * registers a probe display for the Var mode and a primitive display for a private mode, then
 * shows a frame holding the canvas. Each test passes draw a lambda that the probe runs on its next
 * frame; snapshot returns the rendered image. at maps a world point to its image pixel, and near
 * allows a pixel of placement and a byte step of colour.
 */
#include "InterfaceTestSupport.h"

#include "basic/UnitRandom.h"
#include "display/ColorScheme.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/PrimitiveDisplay.h"
#include "display/Primitives.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

const wxSize kSize(300, 200);
// Only this test shows the primitive display: the program gives it no display id.
constexpr DisplayMode kPrimitiveTestMode = static_cast<DisplayMode>(900);

struct Rgb {
    int r, g, b;
    // Needed by EXPECT_EQ; the operator<< below lets gtest print both sides of a mismatch.
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb BytesOf(const Color& c) {
    // Rounds each channel to a byte: kBackground becomes (51, 102, 153) and kInk becomes (255,
    // 255, 0).
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

const Color kBackground(0.2f, 0.4f, 0.6f, 1.0f);
const Color kInk(1.0f, 1.0f, 0.0f, 1.0f);

// A 300 x 200 canvas whose frames are drawn either by a probe display running the test's
// primitives on kBackground, or by a primitive display, while the cars dataset is open.
class PrimitiveCanvasTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.openDataset(SampleDataset("cars.okc")));
        modes.setDataManager(&data);
        modes.registerDisplay(DisplayMode::Var, [this] {
            auto display = std::make_unique<ProbeDisplay>();
            // probe is set only when setMode creates the display, so draw works only after SetUp
            // has finished.
            probe = display.get();
            return display;
        });
        modes.registerDisplay(kPrimitiveTestMode,
                              [] { return std::make_unique<PrimitiveDisplay>(); });
        frame = new wxFrame(nullptr, wxID_ANY, "primitives");
        canvas = new GlCanvas(frame);
        frame->SetClientSize(kSize);
        frame->Show();
        ASSERT_TRUE(WaitUntilShownOnScreen(canvas, kSize));
        // The mode is set only after the canvas is on screen at kSize, the size that the
        // projections in at and near rely on.
        modes.setMode(canvas, DisplayMode::Var);
    }
    // Deleting the frame also destroys its child canvas.
    void TearDown() override { delete frame; }

    wxImage draw(std::function<void(GlCanvas&)> drawing) {
        // The probe clears to kBackground and sets kInk before the test draws, so any pixel the
        // test leaves untouched reads as BytesOf(kBackground).
        probe->drawing = [this, drawing](Canvas& on) {
            on.setBackgroundColor(kBackground);
            on.clear();
            on.setColor(kInk);
            drawing(*canvas);
        };
        return canvas->snapshot();
    }
    // The pixel under a world point of the frame just drawn.
    Rgb at(const wxImage& image, double x, double y, int dx = 0, int dy = 0) {
        const Point2d window = canvas->project(Point2d(x, y));
        const int column = static_cast<int>(window.x) + dx;
        // Window y counts up from the bottom while image rows count down: with a height of 200,
        // window.y 0 is row 199.
        const int row = image.GetHeight() - 1 - static_cast<int>(window.y) + dy;
        return {image.GetRed(column, row), image.GetGreen(column, row), image.GetBlue(column, row)};
    }
    // Thin shapes may fall a pixel beside the exact point, and colours off the 8-bit grid a
    // step beside their rounded bytes.
    bool near(const wxImage& image, double x, double y, Rgb colour) {
        // Scans the 3 x 3 block around the point and accepts a pixel whose three channels are each
        // within 1 of the colour.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgb got = at(image, x, y, dx, dy);
                if (std::abs(got.r - colour.r) <= 1 && std::abs(got.g - colour.g) <= 1 &&
                    std::abs(got.b - colour.b) <= 1)
                    return true;
            }
        }
        return false;
    }

    DataManager data;
    ModeManager modes;
    ProbeDisplay* probe = nullptr;
    wxFrame* frame = nullptr;
    GlCanvas* canvas = nullptr;
};

TEST_F(PrimitiveCanvasTest, CirclesLinesAndPolygonsCoverTheirPixelsInTheCurrentColour) {
    const Rgb ink = BytesOf(kInk);
    const Rgb background = BytesOf(kBackground);
    const wxImage image = draw([](GlCanvas& on) {
        on.drawRing(0.5, 0.5, 0.3, 0.04);
        on.drawSector(0.5, 0.5, 0.1, 0.2, 0.0, 90.0);
        on.drawLine(0.05, 0.05, 0.95, 0.05);
        on.fillPolygon(PointList({Point2d(0.0, 0.9), Point2d(0.2, 0.9), Point2d(0.0, 0.7)}));
    });
    EXPECT_EQ(at(image, 0.8, 0.5), ink) << "on the ring";
    EXPECT_EQ(at(image, 0.5, 0.8), ink) << "on the ring";
    EXPECT_EQ(at(image, 0.5, 0.5), background) << "the ring's hole";
    EXPECT_EQ(at(image, 0.5, 0.5 - 0.15), background) << "between hole and ring";
    // Quadric angles run from the +y axis towards +x.
    const double d = 0.15 * std::sqrt(0.5);
    EXPECT_EQ(at(image, 0.5 + d, 0.5 + d), ink) << "inside the sector";
    EXPECT_EQ(at(image, 0.5 - d, 0.5 - d), background) << "opposite the sector";
    EXPECT_TRUE(near(image, 0.5, 0.05, ink)) << "on the line";
    EXPECT_EQ(at(image, 0.5, 0.1), background) << "off the line";
    // The long side runs from (0.2, 0.9) to (0, 0.7), along y = x + 0.7. (0.05, 0.85) lies above
    // it, inside, and (0.15, 0.75) lies below it, outside.
    EXPECT_EQ(at(image, 0.05, 0.85), ink) << "inside the triangle";
    EXPECT_EQ(at(image, 0.15, 0.75), background) << "beyond its long side";
}

TEST_F(PrimitiveCanvasTest, AnArcIsOnlyItsOutlineOverItsSweep) {
    const Rgb ink = BytesOf(kInk);
    const Rgb background = BytesOf(kBackground);
    const wxImage image = draw([](GlCanvas& on) { on.drawArc(0.5, 0.5, 0.3, 0.0, 180.0); });
    EXPECT_TRUE(near(image, 0.8, 0.5, ink)) << "at 90 degrees";
    EXPECT_TRUE(near(image, 0.5, 0.8, ink)) << "at 0 degrees";
    EXPECT_FALSE(near(image, 0.2, 0.5, ink)) << "at 270 degrees, outside the sweep";
    // (0.65, 0.65) is about 0.21 from the centre, inside the 0.3 radius.
    EXPECT_EQ(at(image, 0.65, 0.65), background) << "inside: not filled";
}

TEST_F(PrimitiveCanvasTest, InOverlayModeDrawingTwiceRestoresThePixels) {
    const Rgb background = BytesOf(kBackground);
    // Overlay fills XOR the ink into the pixels, so an odd count inverts them and an even count
    // leaves them as they were. The second rectangle is drawn with overlay mode off.
    auto rectangles = [](int times) {
        return [times](GlCanvas& on) {
            on.setOverlayMode(true);
            for (int i = 0; i < times; ++i)
                on.fillRectangle(0.2, 0.2, 0.4, 0.4);
            on.setOverlayMode(false);
            on.fillRectangle(0.7, 0.7, 0.2, 0.2);
        };
    };
    const wxImage once = draw(rectangles(1));
    const Rgb ink = BytesOf(kInk);
    EXPECT_EQ(at(once, 0.4, 0.4),
              (Rgb{background.r ^ ink.r, background.g ^ ink.g, background.b ^ ink.b}));
    EXPECT_EQ(at(once, 0.1, 0.1), background);
    EXPECT_EQ(at(once, 0.8, 0.8), ink) << "overlay mode off: plain drawing";

    const wxImage twice = draw(rectangles(2));
    EXPECT_EQ(at(twice, 0.4, 0.4), background);
    EXPECT_EQ(at(twice, 0.8, 0.8), ink);
}

TEST_F(PrimitiveCanvasTest, ThreeRepaintsOfThePrimitiveDisplayShowThreeLines) {
    // The seed fixes the lines that the display makes, so each run checks the same lines.
    SeedUnitRandom(21);
    modes.setMode(canvas, kPrimitiveTestMode);
    auto* display = static_cast<PrimitiveDisplay*>(modes.display(kPrimitiveTestMode));
    wxImage image;
    // Each snapshot repaints the canvas, and the three-line assertion below shows that each
    // repaint adds one line.
    for (int i = 0; i < 3; ++i)
        image = canvas->snapshot();

    ASSERT_EQ(display->lines().size(), 3u);
    const Rgb line = BytesOf(PrimitiveDisplay::kPrimitiveColor);
    // The midpoint of each line is checked because it lies on the line.
    for (const LinePrimitive& drawn : display->lines())
        EXPECT_TRUE(near(image, (drawn.x1 + drawn.x2) / 2, (drawn.y1 + drawn.y2) / 2, line))
            << drawn.x1 << " " << drawn.y1 << " " << drawn.x2 << " " << drawn.y2;
    // The margin around the unit square, where no line goes, shows the scheme's background.
    EXPECT_EQ(at(image, -0.05, -0.05),
              BytesOf(modes.colorScheme()->color(ColorScheme::Background, 0)));
}

} // namespace
