/*
 * Drives a real GlCanvas on screen through a probe display. Each test renders a drawing on black
 * and reads the framebuffer back to check colours, texture uploads and atlas packing, depth order,
 * label fitting, snapshots and mouse input. Every fixture test opens the cars dataset and
 * registers a factory that records the probe it makes. It then shows the frame and waits for it
 * before setting the mode, so the canvas has a context and a display to draw with. Textures are
 * passed through InvertedTexels because the canvas shows one minus each stored colour. expectPixel
 * locates pixels through the canvas's projection of the last frame, so it follows whatever view
 * that frame used.
 */
#include "InterfaceTestSupport.h"

#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/Painter.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/GuiTest.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const wxSize kCanvasSize(300, 200);

// Channel bytes from 0 to 255 as read from a wxImage, compared with a tolerance rather than
// exactly.
struct Rgb {
    int r, g, b;
};

Color Opaque(float r, float g, float b) {
    return Color(r, g, b, 1.0f);
}

// The texels of a w x h texture that shows `shown`, stored inverted as every texture is.
std::vector<float> InvertedTexels(int w, int h, const std::function<Color(int x, int y)>& shown) {
    std::vector<float> texels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color c = shown(x, y);
            // Four floats per texel, r g b a, with rows in order of y from 0; colour channels
            // become 1 - c and alpha stays as given. For Color(0.2, 0.6, 1.0, 1.0) this stores
            // 0.8, 0.4, 0.0, 1.0, which the canvas shows as 0.2, 0.6, 1.0.
            texels.insert(texels.end(), {1 - c.r, 1 - c.g, 1 - c.b, c.a});
        }
    }
    return texels;
}

// A canvas of 300 x 200 pixels in its own frame, attached to a probe display while the cars
// dataset is open, so that every render runs the test's drawing.
class GlCanvasTest : public testing::Test {
protected:
    void SetUp() override {
        // The dataset must be open when the mode is set; a later test resets it to check that no
        // frame reaches the display without one.
        ASSERT_TRUE(data.openDataset(SampleDataset("cars.okc")));
        modes.setDataManager(&data);
        // The factory keeps a raw pointer to the display it makes while ownership leaves with the
        // unique_ptr. The tests use probe after SetUp, so setMode must make the display through
        // this factory.
        modes.registerDisplay(DisplayMode::Var, [this] {
            auto display = std::make_unique<ProbeDisplay>();
            probe = display.get();
            return display;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "canvas");
        canvas = new GlCanvas(frame);
        frame->SetClientSize(kCanvasSize);
        frame->Show();
        // The wait comes before setMode because a canvas that has not been shown draws nothing and
        // makes no context, as the last test checks.
        ASSERT_TRUE(WaitUntilShownOnScreen(canvas, kCanvasSize));
        modes.setMode(canvas, DisplayMode::Var);
    }
    // Deleting the frame also destroys the canvas, which is its child window.
    void TearDown() override { delete frame; }

    // Renders `drawing` on black and reads the frame back.
    wxImage draw(std::function<void(Canvas&)> drawing) {
        // drawing is copied into the probe's callback, which stays set after draw returns, so any
        // later render or snapshot repeats the same picture.
        probe->drawing = [drawing](Canvas& on) {
            on.setBackgroundColor(Opaque(0, 0, 0));
            on.clear();
            drawing(on);
        };
        return canvas->snapshot();
    }
    // The pixel of the snapshot at a world point of the frame just drawn.
    Rgb pixelAt(const wxImage& image, double x, double y) {
        // project gives window coordinates counted from the bottom, while wxImage rows run from
        // the top. A point projected to y = 0 is therefore read from the last row, height - 1.
        const Point2d window = canvas->project(Point2d(x, y));
        const int column = static_cast<int>(window.x);
        const int row = image.GetHeight() - 1 - static_cast<int>(window.y);
        return {image.GetRed(column, row), image.GetGreen(column, row), image.GetBlue(column, row)};
    }
    // The default tolerance of 2 allows for rounding when float colours and blends become bytes;
    // tests that need exact colours pass 0.
    void expectPixel(const wxImage& image, double x, double y, Rgb expected, int tolerance = 2) {
        const Rgb got = pixelAt(image, x, y);
        EXPECT_NEAR(got.r, expected.r, tolerance) << "at " << x << ", " << y;
        EXPECT_NEAR(got.g, expected.g, tolerance) << "at " << x << ", " << y;
        EXPECT_NEAR(got.b, expected.b, tolerance) << "at " << x << ", " << y;
    }

    DataManager data;
    ModeManager modes;
    ProbeDisplay* probe = nullptr;
    wxFrame* frame = nullptr;
    GlCanvas* canvas = nullptr;
};

TEST_F(GlCanvasTest, ContextIsMadeOnFirstUseWithA24BitDepthBuffer) {
    EXPECT_EQ(GlCanvas::displayProblem(), "") << "the display has the canvas's visual";
    // The context appears only on the first render, so render must come before hasContext and
    // depthBits are asked.
    canvas->render();
    ASSERT_TRUE(canvas->hasContext());
    EXPECT_GE(canvas->depthBits(), 24);
}

TEST_F(GlCanvasTest, ATexturedQuadShowsOneMinusItsTexelsBlendedByTheirAlpha) {
    struct Case {
        Color shown;
        Rgb expected; // over the black background
    };
    // Each expected byte is the shown colour times alpha over black, rounded: 0.2 x 255 = 51, and
    // at alpha 0.5 it is 25.5, shown as 26. The fully transparent case must leave black.
    const Case cases[] = {
        {Color(0.2f, 0.6f, 1.0f, 1.0f), {51, 153, 255}},
        {Color(0.2f, 0.6f, 1.0f, 0.5f), {26, 77, 128}},
        {Color(1.0f, 1.0f, 1.0f, 0.0f), {0, 0, 0}},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown.r << " " << c.shown.a);
        const std::vector<float> texels = InvertedTexels(2, 2, [&](int, int) { return c.shown; });
        const TextureHandle texture =
            canvas->createImageTexture(TextureLayer::VarGlyphs, ++id, 2, 2, texels.data());
        const wxImage image = draw([texture](Canvas& on) {
            on.painter().setBlending(true);
            on.painter().setColor(Opaque(1, 1, 1));
            on.painter().drawTexturedQuad(texture, WorldRect{0.25, 0.25, 0.75, 0.75}, 0.0);
        });
        // (0.5, 0.5) is the quad's centre; (0.1, 0.1) lies outside it, where only the black
        // background may show.
        expectPixel(image, 0.5, 0.5, c.expected);
        expectPixel(image, 0.1, 0.1, {0, 0, 0});
    }
}

TEST_F(GlCanvasTest, AThreeByFourTextureKeepsEveryRowDownToItsLast) {
    const Color rows[] = {Opaque(1, 0, 0), Opaque(0, 1, 0), Opaque(0, 0, 1), Opaque(1, 1, 0)};
    // Rows 0 to 3 are red, green, blue and yellow, and every column of a row is alike, so only the
    // vertical order is tested.
    const std::vector<float> texels = InvertedTexels(3, 4, [&](int, int y) { return rows[y]; });
    const TextureHandle texture =
        canvas->createImageTexture(TextureLayer::VarGlyphs, 7, 3, 4, texels.data());
    const wxImage image = draw([texture](Canvas& on) {
        on.painter().setColor(Opaque(1, 1, 1));
        on.painter().drawTexturedQuad(texture, WorldRect{0, 0, 1, 1}, 0.0);
    });
    // With y down the first texel row lies at the top.
    expectPixel(image, 0.5, 0.125, {255, 0, 0});
    expectPixel(image, 0.5, 0.375, {0, 255, 0});
    expectPixel(image, 0.5, 0.625, {0, 0, 255});
    expectPixel(image, 0.5, 0.875, {255, 255, 0});
    // (0.1, 0.95) lies near the left edge inside the last row's quarter, so the final row must
    // reach the quad's bottom and left edges.
    expectPixel(image, 0.1, 0.95, {255, 255, 0});
}

TEST_F(GlCanvasTest, ATextureDrawnSmallerThanItsSizeStillShowsItsColours) {
    // Glyphs and thumbnails are often drawn a few pixels wide: the minified texture must be
    // complete down to its last mipmap level, whatever its sides.
    const Color shown = Opaque(0.2f, 0.6f, 1.0f);
    int id = 0;
    // A square with power-of-two sides, one with a 48 side, and a tiny 3 x 4 one, so square and
    // uneven sides are both minified.
    for (const wxSize side : {wxSize(64, 64), wxSize(48, 64), wxSize(3, 4)}) {
        SCOPED_TRACE(testing::Message() << side.x << "x" << side.y);
        const std::vector<float> texels =
            InvertedTexels(side.x, side.y, [&](int, int) { return shown; });
        const TextureHandle texture = canvas->createImageTexture(
            TextureLayer::ImageThumbnails, ++id, side.x, side.y, texels.data());
        const wxImage image = draw([texture](Canvas& on) {
            on.painter().setColor(Opaque(1, 1, 1));
            on.painter().drawTexturedQuad(texture, WorldRect{0.49, 0.49, 0.51, 0.51}, 0.0);
        });
        expectPixel(image, 0.5, 0.5, {51, 153, 255});
    }
}

TEST_F(GlCanvasTest, AnEightBitTextureLooksAsTheSameFloatTexelsDo) {
    // Fine stripes of uneven colours on uneven sides (37, 18, 9, 4, 2, 1 and 50, 25, 12, ...),
    // magnified, drawn near its size and minified to a few pixels: every level of the 8-bit
    // texture stays within one step of the float one's.
    const int width = 37, height = 50;
    // Red varies with column mod 5 and green with row mod 3, and every seventh column is half
    // transparent, so blending and filtering both act at each level.
    const std::vector<float> floats = InvertedTexels(width, height, [](int x, int y) {
        return Color(0.1f + 0.02f * static_cast<float>(x % 5), (y % 3) / 3.0f, 0.7f,
                     x % 7 == 0 ? 0.5f : 1.0f);
    });
    std::vector<std::uint8_t> bytes;
    // The 8-bit copy is made from the same inverted floats, channel by channel, so both textures
    // hold one picture up to byte rounding.
    for (float channel : floats)
        bytes.push_back(TexelByte(channel));
    const TextureHandle fromFloats =
        canvas->createImageTexture(TextureLayer::VarGlyphs, 1, width, height, floats.data());
    const TextureHandle fromBytes =
        canvas->createByteImageTexture(TextureLayer::VarGlyphs, 2, width, height, bytes.data());
    ASSERT_FALSE(fromBytes.isNone());
    for (const double side : {0.9, 0.16, 0.03}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        const auto paint = [&](TextureHandle texture) {
            return draw([&, texture](Canvas& on) {
                on.painter().setBlending(true);
                on.painter().setColor(Opaque(1, 1, 1));
                on.painter().drawTexturedQuad(texture,
                                              WorldRect{0.05, 0.05, 0.05 + side, 0.05 + side}, 0.0);
            });
        };
        const wxImage expected = paint(fromFloats);
        const wxImage got = paint(fromBytes);
        ASSERT_EQ(got.GetSize(), expected.GetSize());
        int differing = 0;
        // Walks every byte of the two RGB images; a difference of 1 per channel is allowed, and
        // any larger one counts.
        for (int i = 0; i < expected.GetWidth() * expected.GetHeight() * 3; ++i)
            differing += std::abs(expected.GetData()[i] - got.GetData()[i]) > 1;
        EXPECT_EQ(differing, 0);
    }
    // Beyond the limit its texels are not read.
    const int limit = canvas->maxTextureSize();
    // A width of limit + 1 with a single row is refused on its size alone.
    EXPECT_TRUE(
        canvas->createByteImageTexture(TextureLayer::VarGlyphs, 3, limit + 1, 1, nullptr).isNone());
}

// Bin glyphs share atlas pages and draw in one batch: at any size a glyph must look as the same
// texels do in a texture of their own, without its neighbours' colours bleeding in.
TEST_F(GlCanvasTest, ABatchedBinGlyphLooksAsItsOwnTextureDoes) {
    // Stripes and a square, between neighbours of other colours in the same page.
    const int width = 20, height = 30;
    // The blue 8 x 8 square covers columns 6 to 13 and rows 10 to 17. Other rows alternate three
    // green and three yellow, so neighbouring texels differ sharply wherever filtering samples
    // them.
    const std::vector<float> glyph = InvertedTexels(width, height, [](int x, int y) {
        if (x >= 6 && x < 14 && y >= 10 && y < 18)
            return Opaque(0, 0, 1);
        return y % 6 < 3 ? Opaque(0.2f, 0.8f, 0.2f) : Opaque(1, 1, 0);
    });
    const std::vector<float> neighbour =
        InvertedTexels(width, height, [](int, int) { return Opaque(1, 0, 1); });
    // Seventy glyphs of one 20 x 30 size are made, id 65 with the test glyph and the rest magenta.
    // Magenta bleeding into id 65 would push bytes past the tolerance.
    for (int id = 0; id < 70; ++id)
        canvas->createImageTexture(TextureLayer::BinGlyphs, id, width, height,
                                   id == 65 ? glyph.data() : neighbour.data());
    TextureRecord packed;
    ASSERT_TRUE(canvas->findImageTexture(TextureLayer::BinGlyphs, 65, packed));
    // The comparison means something only if one glyph comes from the atlas and the other is a
    // texture of its own, hence both asserts.
    ASSERT_TRUE(packed.name.isAtlasGlyph());
    const TextureHandle own =
        canvas->createImageTexture(TextureLayer::VarGlyphs, 1, width, height, glyph.data());
    ASSERT_FALSE(own.isAtlasGlyph());

    // Magnified, drawn at its size and minified to a few pixels. A side that halves unevenly
    // (30, 15, 7) puts the last texels of a small level a fraction of a texel apart.
    const struct {
        double side;
        int tolerance;
    } sizes[] = {{0.9, 8}, {0.1, 8}, {0.02, 32}};
    // Each side is paired with the largest per-channel byte difference allowed between the two
    // pictures; the smallest side gets 32.
    for (const auto [side, tolerance] : sizes) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        // The box is two thirds as wide as it is tall, matching the glyph's 20 x 30 aspect.
        const WorldRect box{0.05, 0.05, 0.05 + side * 2 / 3, 0.05 + side};
        const auto paint = [&](TextureHandle texture, bool batched) {
            return draw([&, texture, batched](Canvas& on) {
                Painter& painter = on.painter();
                // With the depth test on over a cleared buffer, the quad at -1.0 and the line at
                // -0.5 must keep their order whether they are drawn at once or batched.
                painter.setDepthTest(true);
                painter.clearDepthBuffer();
                painter.setBlending(true);
                if (batched)
                    painter.beginBatch();
                painter.setColor(Opaque(1, 1, 1));
                painter.drawTexturedQuad(texture, box, -1.0);
                painter.setColor(Opaque(1, 0, 0));
                painter.setLineWidth(1.5f);
                // The red line at x 0.97 lies outside the glyph box and is checked at (0.97, 0.5),
                // showing that a line inside the batch is still drawn.
                painter.drawLineStrip({Point2d(0.97, 0.1), Point2d(0.97, 0.9)}, -0.5);
                if (batched)
                    painter.endBatch();
                // What the batch left current.
                painter.fillQuad(WorldRect{0.9, 0.9, 0.95, 0.95}, -0.5);
            });
        };
        // The expected picture draws the glyph's own texture unbatched and the test picture draws
        // the atlas glyph batched, with all else the same.
        const wxImage expected = paint(own, false);
        const wxImage got = paint(packed.name, true);
        ASSERT_EQ(got.GetSize(), expected.GetSize());
        int differing = 0;
        for (int i = 0; i < expected.GetWidth() * expected.GetHeight() * 3; ++i)
            differing += std::abs(expected.GetData()[i] - got.GetData()[i]) > tolerance;
        EXPECT_EQ(differing, 0);
        expectPixel(got, 0.97, 0.5, {255, 0, 0});
        // (0.925, 0.925) lies in the quad filled after endBatch with no colour set, so the red set
        // inside the batch must still be current.
        expectPixel(got, 0.925, 0.925, {255, 0, 0});
    }
}

TEST_F(GlCanvasTest, TheDepthBufferOrdersQuadsOneRaiseApart) {
    // A glyph raised once lies 0.00001 in front of one at the fixed depth -1: drawn first, it
    // must still cover the later one.
    const wxImage image = draw([](Canvas& on) {
        Painter& painter = on.painter();
        painter.setDepthTest(true);
        painter.clearDepthBuffer();
        painter.setColor(Opaque(1, 0, 0));
        painter.fillQuad(WorldRect{0.2, 0.2, 0.6, 0.6}, -0.99999);
        painter.setColor(Opaque(0, 0, 1));
        painter.fillQuad(WorldRect{0.4, 0.4, 0.8, 0.8}, -1.0);
        painter.setDepthTest(false);
    });
    // Tolerance 0: (0.5, 0.5) lies where both quads overlap and must be pure red, (0.3, 0.3) is
    // covered by red alone, and (0.7, 0.7) by blue alone.
    expectPixel(image, 0.5, 0.5, {255, 0, 0}, 0);
    expectPixel(image, 0.3, 0.3, {255, 0, 0}, 0);
    expectPixel(image, 0.7, 0.7, {0, 0, 255}, 0);
}

TEST_F(GlCanvasTest, ASavedSnapshotIsABitmapOfTheCanvasWithItsTopRowFirst) {
    // If an assert below fails, the test returns before wxRemoveFile and the file stays behind.
    const wxString path = wxFileName::CreateTempFileName("nurk-snapshot") + ".bmp";
    probe->drawing = [](Canvas& on) {
        on.setBackgroundColor(Opaque(0, 0, 0));
        on.clear();
        on.painter().setColor(Opaque(1, 0, 0));
        on.painter().fillQuad(WorldRect{0, 0, 0.5, 0.5}, 0.0); // the upper-left quarter
    };
    std::string reason;
    ASSERT_TRUE(canvas->saveImage(path.utf8_string(), reason)) << reason;

    wxImage saved;
    ASSERT_TRUE(saved.LoadFile(path, wxBITMAP_TYPE_BMP));
    EXPECT_EQ(saved.GetSize(), kCanvasSize);
    // expectPixel projects through the frame that was saved, checking the world layout; the raw
    // reads at rows 50 and 150 then show that the top of the picture is stored first.
    expectPixel(saved, 0.25, 0.25, {255, 0, 0}, 0);
    expectPixel(saved, 0.75, 0.75, {0, 0, 0}, 0);
    EXPECT_EQ(saved.GetRed(kCanvasSize.x / 4, kCanvasSize.y / 4), 255); // top half
    EXPECT_EQ(saved.GetRed(kCanvasSize.x / 4, 3 * kCanvasSize.y / 4), 0);
    wxRemoveFile(path);
}

TEST_F(GlCanvasTest, ASnapshotToAnUnwritablePathFails) {
    std::string reason;
    EXPECT_FALSE(canvas->saveImage("/nonexistent-folder/snapshot.bmp", reason));
    // The reason carries the system's error text for a path whose folder is missing.
    EXPECT_EQ(reason, "No such file or directory");
}

TEST_F(GlCanvasTest, EachLabelTextIsRasterizedOnceIntoPowerOfTwoSides) {
    const TextureRecord weight = canvas->textTexture("Weight");
    EXPECT_GT(weight.name.texture(), 0u);
    EXPECT_GT(weight.contentWidth, 0);
    EXPECT_GT(weight.contentHeight, 0);
    // Texture sides are the content sides rounded up by PowerOfTwoAtLeast, so a texture may hold
    // blank texels beyond the text.
    EXPECT_EQ(weight.textureWidth, PowerOfTwoAtLeast(weight.contentWidth));
    EXPECT_EQ(weight.textureHeight, PowerOfTwoAtLeast(weight.contentHeight));
    // The same text returns the same texture name, so it is rasterized once; another text gets a
    // texture of its own.
    EXPECT_EQ(canvas->textTexture("Weight").name, weight.name);
    EXPECT_NE(canvas->textTexture("Origin").name, weight.name);
}

TEST_F(GlCanvasTest, ALabelShowsWhiteGlyphsOnlyInsideItsBox) {
    const TextureRecord label = canvas->textTexture("Lg");
    Point2d anchor;
    const wxImage image = draw([&](Canvas& on) {
        on.painter().setColor(Opaque(1, 1, 1));
        on.drawLabel("Lg", 0.5f, 0.5f, 0.0f, 1.0f);
        // The anchor comes from this frame's projection, so the box below is placed where this
        // frame put the label.
        anchor = on.project(Point2d(0.5, 0.5));
    });
    // The anchor is the lower-left corner of the upright box, in whole window pixels.
    const int left = static_cast<int>(anchor.x);
    const int bottomRow = image.GetHeight() - 1 - static_cast<int>(anchor.y);
    int white = 0, outside = 0;
    for (int row = 0; row < image.GetHeight(); ++row) {
        for (int column = 0; column < image.GetWidth(); ++column) {
            if (image.GetRed(column, row) < 200)
                continue;
            ++white;
            // A white pixel is inside when it lies between left and left + contentWidth, and
            // between contentHeight rows above the anchor row and one row below it.
            const bool inBox = column >= left && column <= left + label.contentWidth &&
                               row <= bottomRow + 1 && row >= bottomRow - label.contentHeight;
            outside += inBox ? 0 : 1;
        }
    }
    EXPECT_GT(white, 10);
    EXPECT_EQ(outside, 0);
    EXPECT_NE(canvas->labelHeight(), 0.0f);

    // Anchored at its window point it is the same picture, and its size is its box's.
    const wxImage atWindow = draw([&](Canvas& on) {
        on.painter().setColor(Opaque(1, 1, 1));
        // The anchor is passed as whole window pixels, with the row counted from the bottom. The
        // byte-for-byte match therefore shows that drawLabel places a label at the truncated
        // projection of its world anchor.
        on.drawLabelInWindow("Lg", Point2d(left, static_cast<int>(anchor.y)), 0.0f, 1.0f);
    });
    EXPECT_TRUE(std::equal(image.GetData(),
                           image.GetData() + 3 * image.GetWidth() * image.GetHeight(),
                           atWindow.GetData()));
    EXPECT_DOUBLE_EQ(canvas->labelSize("Lg").x, label.contentWidth);
    EXPECT_DOUBLE_EQ(canvas->labelSize("Lg").y, label.contentHeight);
    // The window and the framebuffer have the same size here, so window pixels and framebuffer
    // pixels coincide on this desktop.
    EXPECT_DOUBLE_EQ(canvas->windowSize().x, canvas->framebufferSize().GetWidth());
    EXPECT_DOUBLE_EQ(canvas->windowSize().y, canvas->framebufferSize().GetHeight());
}

TEST_F(GlCanvasTest, ALabelThatWouldLeaveTheWindowShrinksThenLosesItsEnd) {
    canvas->render(); // the VaR projection, y down
    const std::string ten(10, 'W'), long_(40, 'W');
    const int tenWidth = canvas->textTexture(ten).contentWidth;
    // The anchor of the ten letters leaves room for 85% of their width.
    const float x = static_cast<float>(canvas->unproject(Point2d(300 - 0.85 * tenWidth, 0)).x);
    struct Case {
        std::string text;
        Point2d at;
        float angle;
        bool sameText;
        float lowest, highest; // the scale
    };
    // Scales are checked as ranges: 1 where nothing is fitted, 0.83 to 0.86 around 0.85 for the
    // shrunk label, and exactly 0.7 where shrinking stops and the text is cut.
    const Case cases[] = {
        {"Lg", {0.5, 0.5}, 45, true, 1, 1},         // inside as it is
        {long_, {1.5, 0.5}, 0, true, 1, 1},         // the anchor is outside the window
        {ten, {x, 0.5}, 0, true, 0.83f, 0.86f},     // shrunk
        {long_, {x, 0.5}, 0, false, 0.7f, 0.7f},    // shrunk as far as legible, then cut
        {long_, {0.5, 0.5}, 45, false, 0.7f, 0.7f}, // turned down to the bottom edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.at.x << ", " << c.at.y);
        const Canvas::FittedLabel fitted = canvas->fitLabel(
            c.text, static_cast<float>(c.at.x), static_cast<float>(c.at.y), c.angle, 1.0f);
        EXPECT_GE(fitted.scale, c.lowest);
        EXPECT_LE(fitted.scale, c.highest);
        if (c.sameText) {
            EXPECT_EQ(fitted.text, c.text);
            continue;
        }
        ASSERT_GT(fitted.text.size(), 3u);
        // Sizes here count bytes, so a cut text must be longer than its three-byte suffix and
        // shorter than the original.
        EXPECT_EQ(fitted.text.substr(fitted.text.size() - 3), "\xE2\x80\xA6");
        EXPECT_LT(fitted.text.size(), c.text.size());
        const Point2d anchor = canvas->project(c.at);
        const double width = canvas->textTexture(fitted.text).contentWidth * fitted.scale;
        // With y down a label turns clockwise on the screen.
        const double radians = -c.angle * M_PI / 180;
        // The scaled end of the turned label must stay within half a pixel of the right edge, x
        // 300, and of the bottom edge, y 0 counted from the bottom. At 45 degrees radians is
        // -pi/4, so the end drops by width x sin(pi/4).
        EXPECT_LE(anchor.x + width * std::cos(radians), 300.5);
        EXPECT_GE(anchor.y + width * std::sin(radians), -0.5);
    }
}

TEST_F(GlCanvasTest, ImageTexturesAreCachedPerLayer) {
    const std::vector<float> texels =
        InvertedTexels(4, 2, [](int, int) { return Opaque(1, 0, 0); });
    // Id 5 is used in three layers and id -1 in one: each layer keeps its own entry, and a
    // negative id is accepted as a key.
    canvas->createImageTexture(TextureLayer::VarGlyphs, 5, 4, 2, texels.data());
    canvas->createImageTexture(TextureLayer::VarGlyphs, -1, 4, 2, texels.data());
    canvas->createImageTexture(TextureLayer::ImageThumbnails, 5, 4, 2, texels.data());
    canvas->createImageTexture(TextureLayer::BinGlyphs, 5, 4, 2, texels.data());

    TextureRecord found;
    ASSERT_TRUE(canvas->findImageTexture(TextureLayer::VarGlyphs, 5, found));
    EXPECT_GT(found.name.texture(), 0u);
    EXPECT_EQ(found.textureWidth, 4);
    EXPECT_EQ(found.textureHeight, 2);
    EXPECT_EQ(found.contentWidth, 4);
    EXPECT_EQ(found.contentHeight, 2);

    // On a miss findImageTexture leaves the record as it was, which the sentinel values 11 and 15
    // show.
    TextureRecord untouched{TextureHandle::ofTexture(11), 12, 13, 14, 15};
    EXPECT_FALSE(canvas->findImageTexture(TextureLayer::HistogramGlyphs, 5, untouched));
    EXPECT_EQ(untouched.name.texture(), 11u);
    EXPECT_EQ(untouched.contentHeight, 15);

    canvas->deleteImageTexture(TextureLayer::VarGlyphs, -1);
    // The second delete of id -1 finds nothing to remove, and the checks below go on unaffected.
    canvas->deleteImageTexture(TextureLayer::VarGlyphs, -1);
    EXPECT_FALSE(canvas->findImageTexture(TextureLayer::VarGlyphs, -1, found));
    // Clearing BinGlyphs removes only that layer: the VarGlyphs entry for 5 and the thumbnail
    // remain.
    canvas->clearImageTextures(TextureLayer::BinGlyphs);
    EXPECT_FALSE(canvas->findImageTexture(TextureLayer::BinGlyphs, 5, found));
    EXPECT_TRUE(canvas->findImageTexture(TextureLayer::VarGlyphs, 5, found));
    ASSERT_TRUE(canvas->findImageTexture(TextureLayer::ImageThumbnails, 5, found));

    // The thumbnails share the bin glyphs' atlas, whose pages outlive the bin glyphs.
    EXPECT_TRUE(found.name.isAtlasGlyph());
    const TextureHandle thumbnail = found.name;
    const wxImage image = draw([thumbnail](Canvas& on) {
        on.painter().setColor(Opaque(1, 1, 1));
        on.painter().drawTexturedQuad(thumbnail, WorldRect{0.2, 0.2, 0.8, 0.8}, -1.0);
    });
    expectPixel(image, 0.5, 0.5, {255, 0, 0});
}

// A page of the atlas holds glyphs of one size: thumbnails of many sizes get a page for each of
// the first few sizes only, until the atlas is emptied.
TEST_F(GlCanvasTest, ThumbnailsOfTheFirstFewSizesShareTheAtlas) {
    // Texels of 1.0 would show black; only whether a texture is packed is checked here.
    const std::vector<float> texels(64 * 64 * 4, 1.0f);
    const auto packed = [&](int id, int height) {
        return canvas
            ->createImageTexture(TextureLayer::ImageThumbnails, id, 64, height, texels.data())
            .isAtlasGlyph();
    };
    // Heights 60, 59, 58 and 57 are four distinct sizes, each given a page; a fifth size, 56, is
    // refused and gets a texture of its own.
    for (int height = 60; height > 56; --height)
        EXPECT_TRUE(packed(height, height)) << height;
    EXPECT_FALSE(packed(1, 56));
    EXPECT_TRUE(packed(2, 60)) << "a size that has its page";
    canvas->clearImageTextures(TextureLayer::ImageThumbnails);
    // After the clear the pages are free again, so height 56 is packed.
    EXPECT_TRUE(packed(1, 56));
}

// Beyond GL_MAX_TEXTURE_SIZE the driver makes an incomplete texture, drawn as a white square,
// and records an error: the canvas makes none, keeps no texture, and that draws nothing.
TEST_F(GlCanvasTest, ATextureBeyondTheLimitIsNotMadeAndDrawsNothing) {
    // Rendering first makes the context, before maxTextureSize is read and the GL error queue is
    // drained.
    canvas->render();
    const int limit = canvas->maxTextureSize();
    ASSERT_GE(limit, 1024);
    // Drains errors left by earlier calls, so the glGetError checks below see only this test's
    // errors.
    while (glGetError() != GL_NO_ERROR) {
    }
    for (const wxSize side : {wxSize(62, limit + 1), wxSize(limit + 1, 24)}) {
        EXPECT_TRUE(
            canvas->createImageTexture(TextureLayer::HistogramGlyphs, 3, side.x, side.y, nullptr)
                .isNone());
        TextureRecord kept;
        // A refused texture still leaves a record under its id, with a none handle and the
        // requested size, for example a height of limit + 1 for the first side.
        ASSERT_TRUE(canvas->findImageTexture(TextureLayer::HistogramGlyphs, 3, kept));
        EXPECT_TRUE(kept.name.isNone());
        EXPECT_EQ(kept.textureHeight, side.y);
    }
    const wxImage image = draw([](Canvas& on) {
        on.painter().setColor(Opaque(1, 1, 1));
        // Drawing a none handle must leave the pixel black and raise no GL error.
        on.painter().drawTexturedQuad(TextureHandle(), WorldRect{0.25, 0.25, 0.75, 0.75}, 0.0);
    });
    expectPixel(image, 0.5, 0.5, {0, 0, 0});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::vector<float> texels =
        InvertedTexels(limit, 1, [](int, int) { return Opaque(1, 0, 0); });
    // A texture exactly at the limit, limit x 1, is still made without error.
    EXPECT_GT(canvas->createImageTexture(TextureLayer::HistogramGlyphs, 4, limit, 1, texels.data())
                  .texture(),
              0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The mouse reaches the displays at the world point that the last frame showed there, in every
// projection: the exact inverse of the OpenGL projection, not only in the symmetric VaR one.
TEST_F(GlCanvasTest, WindowPointsMapToTheWorldPointsTheLastFrameShowedThere) {
    struct Case {
        DisplayMode mode;
        bool yUp;
        ViewTransform view;
    };
    const Case cases[] = {
        {DisplayMode::Var, false, {1, 1, 0, 0}},
        {DisplayMode::Var, false, {1, 2, 0, -0.25}},
        {DisplayMode::ParallelCoordinates, true, {1.5, 0.8, -0.1, -0.2}},
        {DisplayMode::ParallelCoordinates, false, {1, 2, 0, -0.3}},
        {DisplayMode::Image, false, {2, 2, -0.5, -0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << DisplayModeId(c.mode) << (c.yUp ? " up" : " down")
                                        << " zoom " << c.view.xZoom << " " << c.view.yZoom);
        // Zoom and pan are set before the render, so the frame drawn uses them and windowToWorld
        // must invert that frame's projection.
        canvas->setXZoom(c.view.xZoom);
        canvas->setYZoom(c.view.yZoom);
        canvas->setXPan(c.view.xPan);
        canvas->setYPan(c.view.yPan);
        probe->drawing = [&c](Canvas& on) {
            on.setProjectionMode(c.mode);
            if (c.yUp)
                on.setYUp();
            else
                on.setYDown();
            on.setDisplayProjection();
        };
        canvas->render();
        for (const wxPoint window : {wxPoint(0, 0), wxPoint(150, 100), wxPoint(299, 7)}) {
            // OpenGL counts window rows from the bottom.
            const Point2d expected = canvas->unproject(Point2d(window.x, kCanvasSize.y - window.y));
            const Point2d world = canvas->windowToWorld(window);
            EXPECT_NEAR(world.x, expected.x, 1e-6) << window.x << ", " << window.y;
            EXPECT_NEAR(world.y, expected.y, 1e-6) << window.x << ", " << window.y;
        }
    }
}

TEST_F(GlCanvasTest, MouseInputReachesTheDisplayWithItsButtonAndTheModifiersOfPresses) {
    canvas->render();
    struct Case {
        wxEventType type;
        const char* what;
    };
    // Buttons are numbered 0 left, 1 middle and 2 right, and motion names no button; each event
    // must yield exactly one input, in this order.
    const Case cases[] = {
        {wxEVT_LEFT_DOWN, "mouseDown 0"},
        {wxEVT_LEFT_UP, "mouseUp 0"},
        {wxEVT_LEFT_DCLICK, "mouseDoubleClick 0"},
        {wxEVT_MIDDLE_DOWN, "mouseDown 1"},
        {wxEVT_MIDDLE_UP, "mouseUp 1"},
        {wxEVT_MIDDLE_DCLICK, "mouseDoubleClick 1"},
        {wxEVT_RIGHT_DOWN, "mouseDown 2"},
        {wxEVT_RIGHT_UP, "mouseUp 2"},
        {wxEVT_RIGHT_DCLICK, "mouseDoubleClick 2"},
        {wxEVT_MOTION, "mouseMove"},
    };
    for (const Case& c : cases) {
        wxMouseEvent event(c.type);
        event.SetPosition(wxPoint(0, 0));
        event.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(event);
    }
    ASSERT_EQ(probe->input.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(probe->input[i].what, cases[i].what);
        // Window (0, 0) maps to world (-30/300, -30/200), that is (-0.1, -0.15), for all ten
        // events.
        EXPECT_NEAR(probe->input[i].world.x, -30.0 / kCanvasSize.x, 1e-6);
        EXPECT_NEAR(probe->input[i].world.y, -30.0 / kCanvasSize.y, 1e-6);
    }

    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    press.SetShiftDown(true);
    press.SetAltDown(true);
    canvas->GetEventHandler()->ProcessEvent(press);
    // Shift and Alt come from the press, and Ctrl, not set on it, stays off.
    EXPECT_TRUE(canvas->shiftDown());
    EXPECT_FALSE(canvas->ctrlDown());
    EXPECT_TRUE(canvas->altDown());
    wxMouseEvent release(wxEVT_RIGHT_UP); // releases keep the flags of the press
    release.SetControlDown(true);
    canvas->GetEventHandler()->ProcessEvent(release);
    // The release carries Ctrl, but the flags stay those of the press.
    EXPECT_TRUE(canvas->shiftDown());
    EXPECT_FALSE(canvas->ctrlDown());
    wxMouseEvent doubleClick(wxEVT_LEFT_DCLICK);
    doubleClick.SetControlDown(true);
    canvas->GetEventHandler()->ProcessEvent(doubleClick);
    // A double click is taken as a press and replaces all three flags with its own.
    EXPECT_FALSE(canvas->shiftDown());
    EXPECT_TRUE(canvas->ctrlDown());
    EXPECT_FALSE(canvas->altDown());
}

TEST_F(GlCanvasTest, WithoutADatasetTheCanvasIsClearedAndNothingReachesTheDisplay) {
    // With no dataset the snapshot only clears to the background colour set just before, green,
    // and the unchanged frame count shows the display was not called.
    data.reset();
    const int before = probe->frames;
    canvas->setBackgroundColor(Opaque(0, 1, 0));
    const wxImage image = canvas->snapshot();
    EXPECT_EQ(probe->frames, before);
    EXPECT_EQ(image.GetGreen(150, 100), 255);
    EXPECT_EQ(image.GetRed(150, 100), 0);

    wxMouseEvent press(wxEVT_LEFT_DOWN);
    // A press without a dataset must not reach the display either.
    canvas->GetEventHandler()->ProcessEvent(press);
    EXPECT_TRUE(probe->input.empty());
}

// A paint that reaches the canvas while it draws a frame (the progress dialog of the frame's
// work lets paints through) draws nothing into that frame.
TEST_F(GlCanvasTest, ARenderAskedForWhileAFrameIsDrawnWaitsForThatFrame) {
    // nested counts drawings: the first one renders inside itself, which must not run the drawing
    // again, and a snapshot taken then returns an invalid image.
    int nested = 0;
    const wxImage image = draw([this, &nested](Canvas& on) {
        on.painter().setColor(Opaque(1, 0, 0));
        on.painter().fillQuad(WorldRect{0.2, 0.2, 0.8, 0.8}, 0.0);
        if (nested++ == 0) {
            canvas->render();
            EXPECT_FALSE(canvas->snapshot().IsOk());
        }
    });
    EXPECT_EQ(nested, 1);
    // The outer frame is still completed with its red quad.
    expectPixel(image, 0.5, 0.5, {255, 0, 0});
    canvas->render();
    EXPECT_EQ(nested, 2) << "the next frame is drawn";
}

TEST(GlCanvasBeforeItIsShown, DrawsNothingAndHasNoContext) {
    // The frame is never shown; the unique_ptr deletes it at the end of the test, taking the
    // canvas with it.
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "hidden"));
    auto* canvas = new GlCanvas(frame.get());
    canvas->render();
    canvas->setDisplayProjection();
    EXPECT_FALSE(canvas->snapshot().IsOk());
    // Without a context creation returns none and, unlike the over-limit case, keeps no record
    // under the id.
    EXPECT_TRUE(canvas
                    ->createImageTexture(TextureLayer::VarGlyphs, 1, 1, 1,
                                         std::vector<float>(4, 0.0f).data())
                    .isNone());
    TextureRecord record;
    EXPECT_FALSE(canvas->findImageTexture(TextureLayer::VarGlyphs, 1, record));
    EXPECT_FALSE(canvas->hasContext());
}

} // namespace
