/*
 * Tests VarDisplay through VarFixture. A dataset is opened and frame() renders it, returning the
 * painter's shapes, and calls() filters the recording canvas's call lines by prefix. Each
 * dimension gets a glyph texture in TextureLayer::VarGlyphs, keyed by its id, with the mask kept
 * there at id -1. Labels, layers and pixel layouts follow the glyph style, label mode, mask and
 * dimension layout. The tests check when textures are made again or kept, how frames and labels
 * are laid out, and when RecordingFeedback hears a message.
 */
#include "VarDisplayTestSupport.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"
#include "display/BuildIterator.h"
#include "display/ColorScheme.h"
#include "display/Displays.h"
#include "display/GlyphTextureBuilder.h"
#include "display/VarGlyphIds.h"
#include "display/VarNodes.h"
#include "manager/LayerType.h"
#include "support/RecordingFeedback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Kind = PaintCall::Kind;

// Keeps the shapes of one kind in their paint order.
std::vector<PaintCall> OfKind(const std::vector<PaintCall>& shapes, Kind kind) {
    std::vector<PaintCall> kept;
    for (const PaintCall& shape : shapes) {
        if (shape.kind == kind)
            kept.push_back(shape);
    }
    return kept;
}

// A texel's channels of 0 to 1 in 8 bits, as the textures hold them.
std::vector<int> Bytes(std::initializer_list<float> channels) {
    // Compares channels after TexelByte, so float rounding within one 8-bit step does not matter.
    std::vector<int> bytes;
    for (float channel : channels)
        bytes.push_back(TexelByte(channel));
    return bytes;
}

// The distinct texels of a recorded 8-bit texture, in 8 bits.
std::set<std::vector<int>> ByteTexels(const std::vector<float>& texels) {
    // A std::set sorts and dedupes the texels, so ElementsAre must list them in lexicographic
    // order.
    std::set<std::vector<int>> distinct;
    for (size_t t = 0; t < texels.size(); t += 4)
        distinct.insert(Bytes({texels[t], texels[t + 1], texels[t + 2], texels[t + 3]}));
    return distinct;
}

// Layer types in the order the display holds its layers.
std::vector<LayerType> LayerTypes(const VarDisplay& display) {
    std::vector<LayerType> types;
    for (const Layer& layer : display.layers())
        types.push_back(layer.type());
    return types;
}

class VarDisplayTest : public testing::Test, public VarFixture {
protected:
    // Draws one frame after opening, so every glyph texture exists before the test goes on.
    void openCars() {
        ASSERT_TRUE(open(SampleDataset("cars.okc")));
        frame();
    }
};

TEST(VarDisplayRegistration, TheProgramMakesAVarDisplayForModeVar) {
    ModeManager modes;
    RegisterDisplays(modes);
    // The mode manager filled by RegisterDisplays hands out a VarDisplay for DisplayMode::Var.
    EXPECT_NE(dynamic_cast<VarDisplay*>(modes.displayFor(DisplayMode::Var)), nullptr);
}

TEST_F(VarDisplayTest, EveryDimensionGetsAGlyphTextureAndALabel) {
    ASSERT_TRUE(open(SampleDataset("cars.okc")));
    const std::vector<PaintCall> shapes = frame();
    EXPECT_THAT(calls({"setProjectionMode", "setYDown", "setDisplayProjection", "clear"}),
                ElementsAre("setProjectionMode 101", "setYDown", "setDisplayProjection", "clear"));
    EXPECT_EQ(canvas.backgroundColor().r, 0.0f);

    // 392 cars in the spiral: 20 x 20 texels.
    std::vector<std::string> made;
    for (int id = 0; id < 8; ++id)
        made.push_back("createImageTexture 0 " + std::to_string(id) + " 20x20");
    EXPECT_THAT(calls({"createImageTexture"}), ElementsAreArray(made));
    EXPECT_THAT(calls({"drawLabel"}),
                ElementsAre("drawLabel Miles_per_Gallon", "drawLabel Cylinders",
                            "drawLabel Displacement", "drawLabel Horsepower",
                            "drawLabel Weight_in_lbs", "drawLabel Acceleration", "drawLabel Year",
                            "drawLabel Origin"));
    const std::vector<PaintCall> quads = OfKind(shapes, Kind::TexturedQuad);
    ASSERT_EQ(quads.size(), 8u);
    for (const PaintCall& quad : quads) {
        EXPECT_TRUE(quad.depthTest);
        EXPECT_TRUE(quad.blending);
        // Every glyph quad is depth-tested and blended at z −1.
        EXPECT_FLOAT_EQ(quad.z, -1.0);
    }

    // Without distances to scale the flat file's dimensions lie on a grid, each apart.
    std::set<std::pair<float, float>> places;
    for (int id = 0; id < 8; ++id) {
        const Point2d c = centre(id);
        EXPECT_GT(c.x, 0.0);
        EXPECT_LT(c.y, 1.0);
        places.emplace(c.x, c.y);
    }
    // The set's size being 8 shows that no two glyph centres coincide.
    EXPECT_EQ(places.size(), 8u);

    // The first car (18 miles per gallon on 9 .. 46.6) lies at the spiral's centre, stored as
    // one minus its palette colour.
    TextureRecord mpg;
    ASSERT_TRUE(canvas.findImageTexture(TextureLayer::VarGlyphs, 0, mpg));
    const std::vector<float>& texels = canvas.texels(mpg.name);
    const Color shown =
        modes.colorScheme()->mapValue(ColorScheme::Palette, 0, (18.0f - 9.0f) / 37.6f);
    // Texel (10, 10) of a 20-wide texture starts at (10·20 + 10)·4 = 840.
    const size_t centreTexel = (10 * 20 + 10) * 4;
    // Within the rounding of an 8-bit channel.
    const float step = 0.5f / 255.0f + 1e-6f;
    EXPECT_NEAR(texels[centreTexel], 1.0f - shown.r, step);
    EXPECT_NEAR(texels[centreTexel + 1], 1.0f - shown.g, step);
    EXPECT_NEAR(texels[centreTexel + 2], 1.0f - shown.b, step);
    EXPECT_EQ(texels[centreTexel + 3], 1.0f);

    // The next frame draws the cached textures.
    EXPECT_EQ(OfKind(frame(), Kind::TexturedQuad).size(), 8u);
    EXPECT_TRUE(calls({"createImageTexture"}).empty());
}

// As at the end of a rainfall every glyph lies on one line, the first at the canvas's right
// edge: each label is drawn whole inside the window, none over another.
TEST_F(VarDisplayTest, LabelsStayInsideTheWindowAndApartWhenTheGlyphsLieOnOneLine) {
    openCars();
    canvas.window = Point2d(1.0, 1.0); // world and window points are the same here
    canvas.labelCharWidth = 0.012;
    canvas.labelLineHeight = 0.03;
    // Miles_per_Gallon sits at the right edge; the other glyphs sit at x 0.1 to 0.7 near the top.
    layout().setPosition(0, 0.97f, 0.9f); // Miles_per_Gallon
    for (int id = 1; id < 8; ++id)
        layout().setPosition(id, 0.1f * static_cast<float>(id), 0.9f);
    frame();

    struct Box {
        double left, bottom, right, top;
    };
    std::vector<Box> boxes;
    for (const RecordingCanvas::WindowLabel& label : canvas.windowLabels) {
        // A label box is as wide as its characters times the set char width and one line high,
        // from its window anchor.
        const double width = canvas.labelCharWidth * static_cast<double>(label.text.size());
        boxes.push_back({label.anchor.x, label.anchor.y, label.anchor.x + width,
                         label.anchor.y + canvas.labelLineHeight});
    }
    ASSERT_EQ(boxes.size(), 8u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        const std::string& text = canvas.windowLabels[i].text;
        EXPECT_GE(box.left, 0.0) << text;
        EXPECT_LE(box.right, 1.0) << text;
        EXPECT_GE(box.bottom, 0.0) << text;
        EXPECT_LE(box.top, 1.0) << text;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(box.left < boxes[j].right && boxes[j].left < box.right &&
                         box.bottom < boxes[j].top && boxes[j].bottom < box.top)
                << text << " over " << canvas.windowLabels[j].text;
    }
}

// Nothing clears the glyphs by hand: a frame makes them again when what they show moved, and
// only then.
TEST_F(VarDisplayTest, GlyphsAreMadeAgainWhenTheItemsTheyShowMove) {
    openCars();
    QuerySettings& settings = *data.querySettings();
    const struct {
        const char* change;
        std::function<void()> act;
        bool remade;
    } cases[] = {
        {"nothing", [] {}, false},
        {"the order", [&] { settings.setAscending(!settings.ascending()); }, true},
        {"the sampling", [&] { settings.setSamplingEnabled(!settings.samplingOn()); }, true},
        {"the sample", [&] { settings.redrawWindow(); }, true},
        {"the item selection", [&] { data.selectItemsByValueRange(4, 0.5f, 2.0f); }, true},
        {"the label mode", [&] { data.varView().setLabelMode(LabelMode::Selected); }, false},
        {"labels hidden", [&] { data.varView().setLabelMode(LabelMode::Hidden); }, false},
        {"the glyph size", [&] { data.varView().setGlyphSize(0.08f); }, false},
        {"the zoom", [&] { data.varView().setZoom(3.0f); }, false},
        {"the dimension layout",
         [&] {
             data.varView().setDimensionLayout(DimensionLayout::Selected);
             data.varView().setDimensionLayout(DimensionLayout::All);
         },
         false},
        {"the mask, which has a texture of its own",
         [&] {
             settings.setMaskDimension(0);
             settings.setMaskValue("18");
         },
         false},
    };
    for (const auto& c : cases) {
        canvas.clearCalls();
        c.act();
        canvas.render();
        // The prefix "createImageTexture 0" also matches the mask's "0 -1" calls, so those are
        // taken off to count the glyphs alone.
        const std::size_t glyphs =
            calls({"createImageTexture 0"}).size() - calls({"createImageTexture 0 -1"}).size();
        // Changes that move the items remake all 8 glyphs. Label, size, zoom, layout and mask
        // changes remake none.
        EXPECT_EQ(glyphs, c.remade ? 8u : 0u) << c.change;
    }
}

TEST_F(VarDisplayTest, OnlyTheDimensionsWithoutACachedTextureAreFetched) {
    openCars();
    // With five textures gone, the glyph builder's request lists only those five ids, in id order.
    for (int id : {0, 2, 4, 6, 7})
        canvas.deleteImageTexture(TextureLayer::VarGlyphs, id);
    std::unique_ptr<NodeBuilder> builder = var->createGlyphBuilder(&data);
    std::vector<int> fetched;
    for (int i = 0; i < builder->request().dimensions->count(); ++i)
        fetched.push_back(builder->request().dimensions->at(i)->id());
    EXPECT_THAT(fetched, ElementsAre(0, 2, 4, 6, 7));

    const std::vector<PaintCall> quads = OfKind(frame(), Kind::TexturedQuad);
    EXPECT_EQ(calls({"createImageTexture"}).size(), 5u);
    const std::map<unsigned, int> ids = idsByTexture();
    std::vector<int> drawn;
    for (const PaintCall& quad : quads)
        drawn.push_back(ids.at(quad.texture.texture()));
    // The frame makes only the five missing textures but draws all eight glyphs in id order.
    // idsByTexture maps each texture name back to its dimension.
    EXPECT_THAT(drawn, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
}

TEST_F(VarDisplayTest, ACanvasTurnedToAnotherViewDropsTheGlyphsAndMakesThemOnItsWayBack) {
    openCars();
    TextureRecord glyph;
    ASSERT_TRUE(canvas.findImageTexture(TextureLayer::VarGlyphs, 0, glyph));
    // Switching the canvas to the image display drops every glyph texture; coming back and drawing
    // makes all eight again.
    modes.setMode(&canvas, DisplayMode::Image);
    for (int id = 0; id < 8; ++id)
        EXPECT_FALSE(canvas.findImageTexture(TextureLayer::VarGlyphs, id, glyph)) << id;

    modes.setMode(&canvas, DisplayMode::Var);
    frame();
    EXPECT_EQ(calls({"createImageTexture 0"}).size(), 8u);
    EXPECT_TRUE(canvas.findImageTexture(TextureLayer::VarGlyphs, 7, glyph));
}

TEST_F(VarDisplayTest, FramesShowTheCurrentTheSecondAndTheFilteredGlyphs) {
    openCars();
    // Dimensions 2 and 3 are selected.
    data.dimensionSelection() = {{2, 0}, {3, 1}};
    struct Case {
        int current, second;
        std::map<int, std::pair<Color, float>> frames; // id: colour and line width
    };
    const Color red(1, 0, 0, 1), magenta(1, 0, 1, 1), green(0, 1, 0, 1);
    // The current item is framed red at 1.5 and the second magenta at 1.5; the selected ones get
    // green at 2.0. When the current and the second are the same item it stays red, and the
    // selected 3 turns green.
    const Case cases[] = {
        {1, 3, {{1, {red, 1.5f}}, {2, {green, 2.0f}}, {3, {magenta, 1.5f}}}},
        {1, 1, {{1, {red, 1.5f}}, {2, {green, 2.0f}}, {3, {green, 2.0f}}}},
    };
    for (const Case& c : cases) {
        layout().setCurrentItem(c.current);
        layout().setSecondItem(c.second);
        const std::vector<PaintCall> shapes = frame();
        const std::map<unsigned, int> ids = idsByTexture();
        std::map<int, std::pair<Color, float>> framed;
        // A frame line belongs to the glyph quad painted just before it.
        int last = -1;
        for (const PaintCall& shape : shapes) {
            if (shape.kind == Kind::TexturedQuad)
                last = ids.at(shape.texture.texture());
            else if (shape.kind == Kind::LineStrip) {
                framed[last] = {shape.color, shape.lineWidth};
                EXPECT_EQ(shape.points.size(), 5u);
                // Five points close the rectangle; it is drawn 0.00001 in front of its glyph.
                EXPECT_FLOAT_EQ(shape.z, -1.0 + 0.00001);
            }
        }
        ASSERT_EQ(framed.size(), c.frames.size());
        for (const auto& [id, expected] : c.frames) {
            SCOPED_TRACE(id);
            EXPECT_EQ(framed[id].first.g, expected.first.g);
            EXPECT_EQ(framed[id].first.b, expected.first.b);
            EXPECT_EQ(framed[id].second, expected.second);
        }
    }

    // Selected-only layouts draw the filtered glyphs alone; with none selected, they say why
    // they draw nothing, once.
    RecordingFeedback feedback;
    data.varView().setDimensionLayout(DimensionLayout::Selected);
    modes.refreshVar();
    // Only the two selected dimensions are drawn.
    EXPECT_EQ(OfKind(frame(), Kind::TexturedQuad).size(), 2u);
    data.dimensionSelection().clear();
    frame();
    // Two frames with nothing selected draw nothing but add only one message.
    EXPECT_TRUE(OfKind(frame(), Kind::TexturedQuad).empty());
    const std::vector<ShownMessage> told = feedback.messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0].text, testing::HasSubstr("no dimension is selected"));
}

// The display follows a new selection of dimensions in its next frame, without a command: the
// selected glyphs come to the front.
TEST_F(VarDisplayTest, ANewDimensionSelectionIsRaisedInTheNextFrame) {
    openCars();
    frame();
    int sample = -1;
    ASSERT_TRUE(data.setSampleDimensionByName("Horsepower", sample));
    ASSERT_TRUE(data.selectDimensions(1.0f)); // every dimension
    // Any selected dimension other than the sample dimension.
    const int other = sample == 0 ? 1 : 0;
    ASSERT_EQ(data.dimensionSelection().count(other), 1u);
    layout().clearDepths();
    // With depths cleared and no frame since, the glyph lies below −0.5.
    EXPECT_LT(layout().depth(other), -0.5f); // at random, behind every raised glyph
    layout().clearDepths();
    frame();
    // A frame after the selection puts the selected glyph above −0.5.
    EXPECT_GT(layout().depth(other), -0.5f);
}

TEST_F(VarDisplayTest, GlyphStylesChooseTheLayersAndThePixelLayout) {
    openCars();
    // Layer types as integer codes.
    auto layerTypes = [this] { // by their codes
        std::vector<int> codes;
        for (LayerType type : LayerTypes(*var))
            codes.push_back(static_cast<int>(type));
        return codes;
    };
    EXPECT_THAT(layerTypes(), ElementsAre(257, 251));
    data.setLabelMode(LabelMode::Hidden);
    modes.refreshVar();
    EXPECT_THAT(layerTypes(), ElementsAre(257));
    // A style keeps the labels hidden: the label mode is still the one chosen.
    data.setGlyphStyle(VarGlyphStyle::PixelSpiral);
    modes.refreshVar();
    EXPECT_THAT(layerTypes(), ElementsAre(257));
    data.setLabelMode(LabelMode::All);
    modes.refreshVar();

    canvas.clearCalls();
    data.setGlyphStyle(VarGlyphStyle::Histogram);
    modes.refreshVar(); // keeps the glyph textures
    EXPECT_THAT(layerTypes(), ElementsAre(255, 251));
    EXPECT_TRUE(calls({"clearImageTextures"}).empty());
    // The histogram style keeps the eight pixel glyph textures rather than clearing them.
    EXPECT_EQ(canvas.textureIds(TextureLayer::VarGlyphs).size(), 8u);

    // A glyph made in another pixel arrangement is made again, once.
    const struct {
        VarGlyphStyle style;
        PixelStyle pixelLayout;
        bool remade;
    } pixelStyles[] = {
        {VarGlyphStyle::PixelVertical, PixelStyle::Vertical, true},
        // Keeps the previous arrangement; the query's layout mode moves, and with it the items.
        {VarGlyphStyle::Scatterplot, PixelStyle::Vertical, true},
        {VarGlyphStyle::PixelHorizontal, PixelStyle::Horizontal, true},
        {VarGlyphStyle::PixelSpiral, PixelStyle::Spiral, true},
    };
    for (auto [style, pixelLayout, remade] : pixelStyles) {
        canvas.clearCalls();
        data.setGlyphStyle(style);
        modes.refreshVar();
        EXPECT_THAT(layerTypes(), ElementsAre(257, 251));
        EXPECT_EQ(layout().pixelLayout(), pixelLayout) << static_cast<int>(style);
        // Each change of arrangement clears layer 0 once and makes eight textures; the scatterplot
        // case remakes them because its items move.
        EXPECT_EQ(calls({"clearImageTextures 0"}).size(), remade ? 1u : 0u)
            << static_cast<int>(style);
        EXPECT_EQ(calls({"createImageTexture 0"}).size(), remade ? 8u : 0u)
            << static_cast<int>(style);
    }
    // The horizontal layout of 392 cars: 19 x 21 texels.
    canvas.clearCalls();
    data.setGlyphStyle(VarGlyphStyle::PixelHorizontal);
    modes.refreshVar();
    // 19×21 holds the 392 items in 399 texels.
    EXPECT_EQ(calls({"createImageTexture"})[0], "createImageTexture 0 0 19x21");
}

TEST_F(VarDisplayTest, PositionAndXYLayoutsMakeDensityAndScatterGlyphs) {
    openCars();
    QuerySettings& settings = *data.querySettings();
    canvas.clearCalls();
    settings.setPositionDimension(4);
    settings.setLayoutMode(QuerySettings::PositionLayout);
    // clearVarGlyphs makes the glyphs again at once, without a frame: 32×32 for the position
    // layout.
    modes.clearVarGlyphs();
    EXPECT_EQ(calls({"createImageTexture"})[0], "createImageTexture 0 0 32x32");

    canvas.clearCalls();
    settings.setXDimension(4);
    settings.setYDimension(3);
    settings.setLayoutMode(QuerySettings::XYLayout);
    modes.clearVarGlyphs();
    // The XY layout makes 19×19 glyphs.
    EXPECT_EQ(calls({"createImageTexture"})[0], "createImageTexture 0 0 19x19");
}

TEST_F(VarDisplayTest, BinaryDimensionsGetTheirOwnColours) {
    ASSERT_TRUE(open(SampleDataset("breast_cancer.okc")));
    frame();
    const Dimension* diagnosis = data.dimensions()->findByName("benign");
    ASSERT_NE(diagnosis, nullptr);
    ASSERT_EQ(diagnosis->type(), Dimension::BinaryType);
    TextureRecord texture;
    ASSERT_TRUE(canvas.findImageTexture(TextureLayer::VarGlyphs, diagnosis->id(), texture));
    const std::vector<float>& texels = canvas.texels(texture.name);
    // Red (benign, 1), grey (malignant, 0) and the black of texels without an item.
    EXPECT_THAT(ByteTexels(texels),
                ElementsAre(Bytes({0, 1, 1, 1}), Bytes({0.5, 0.5, 0.5, 1}), Bytes({1, 1, 1, 1})));
}

TEST_F(VarDisplayTest, AMaskValueLaysTheMaskLayerOverThePixelGlyphsUntilItIsCleared) {
    openCars();
    constexpr LayerType glyphs = LayerType::DimensionGlyphs, masks = LayerType::DimensionMasks,
                        labels = LayerType::DimensionLabels,
                        histograms = LayerType::ClassHistograms;
    data.querySettings()->setMaskDimension(7);
    modes.refreshVarMask(); // a dimension without a value masks nothing
    // The mask layer goes between the glyphs and the labels.
    EXPECT_THAT(LayerTypes(*var), ElementsAre(glyphs, labels));
    data.setMaskValue("USA");
    modes.refreshVarMask();
    EXPECT_THAT(LayerTypes(*var), ElementsAre(glyphs, masks, labels));

    // The mask fits the pixel glyphs alone; it comes back with them.
    data.setGlyphStyle(VarGlyphStyle::Histogram);
    modes.refreshVar();
    // With the histogram style the glyph layer is replaced and no mask layer is laid.
    EXPECT_THAT(LayerTypes(*var), ElementsAre(histograms, labels));
    data.setGlyphStyle(VarGlyphStyle::Scatterplot);
    modes.refreshVar();
    EXPECT_THAT(LayerTypes(*var), ElementsAre(glyphs, labels));
    data.setGlyphStyle(VarGlyphStyle::PixelVertical);
    modes.refreshVar();
    EXPECT_THAT(LayerTypes(*var), ElementsAre(glyphs, masks, labels));
    // Hiding and showing the labels again keeps the mask layer.
    data.setLabelMode(LabelMode::Hidden);
    modes.refreshVar();
    data.setLabelMode(LabelMode::All);
    modes.refreshVar();
    EXPECT_THAT(LayerTypes(*var), ElementsAre(glyphs, masks, labels));

    data.setMaskValue("");
    // An empty mask value removes the mask layer.
    modes.refreshVarMask();
    EXPECT_THAT(LayerTypes(*var), ElementsAre(glyphs, labels));
    data.setMaskValue("USA");
    modes.refreshVarMask();
    openCars(); // another dataset starts without a mask
    EXPECT_THAT(LayerTypes(*var), ElementsAre(glyphs, labels));
}

TEST_F(VarDisplayTest, AMaskMadeAgainReadsOneColumnForEveryGlyph) {
    ASSERT_TRUE(open(SampleDataset("cars.okc"))); // nothing drawn, nothing cached
    DimensionSet fetch;
    const std::vector<int> ids{2, 0, 5};
    const int next = NodeBuilder::kNextElement;
    // With the mask key -1, only the first id is fetched and marked kNextElement; the other ids
    // come back as they are, so only dimension 2 goes into the fetch set.
    EXPECT_THAT(ListGlyphIds(ids, canvas, TextureLayer::VarGlyphs, -1, data, fetch),
                ElementsAre(next, 0, 5));
    ASSERT_EQ(fetch.count(), 1);
    EXPECT_EQ(fetch.at(0)->id(), 2);
    // Glyphs of their own keys fetch every column that is not cached.
    DimensionSet own;
    EXPECT_THAT(ListGlyphIds(ids, canvas, TextureLayer::VarGlyphs, std::nullopt, data, own),
                ElementsAre(next, next, next));
}

TEST_F(VarDisplayTest, TheMaskGlyphIsMadeOnceAndLaidInFrontOfEachGlyph) {
    openCars();
    data.querySettings()->setMaskDimension(7);
    data.setMaskValue("USA");
    modes.refreshVarMask();
    canvas.clearCalls();
    painter().clearCalls();
    modes.clearVarGlyphs();
    // The glyph layer makes it with the first column; the mask layer finds it.
    EXPECT_EQ(calls({"createImageTexture 0 -1"}).size(), 1u);
    TextureRecord mask;
    ASSERT_TRUE(canvas.findImageTexture(TextureLayer::VarGlyphs, -1, mask));
    const std::vector<PaintCall> quads = OfKind(painter().shapes(), Kind::TexturedQuad);
    // Eight glyph quads come first, then eight quads of the one mask texture, each just in front
    // of its glyph.
    ASSERT_EQ(quads.size(), 16u);
    for (int i = 8; i < 16; ++i) {
        EXPECT_EQ(quads[i].texture, mask.name);
        EXPECT_FLOAT_EQ(quads[i].z, -1.0 + 0.00001);
    }

    // The mask commands drop it, and the mask layer makes it anew, once, in the new colour.
    canvas.clearCalls();
    data.varView().setMaskColor(Color(1.0f, 0.5f, 0.0f, 1.0f));
    modes.refreshVarMask();
    EXPECT_THAT(calls({"deleteImageTexture", "createImageTexture"}),
                ElementsAre("deleteImageTexture 0 -1", "createImageTexture 0 -1 20x20"));
    data.varView().setMaskTransparency(0.25f);
    modes.refreshVarMask();
    EXPECT_EQ(layout().maskColor().g, 0.5f);
    EXPECT_EQ(layout().maskTransparency(), 0.25f);
    modes.clearVarGlyphs();
    ASSERT_TRUE(canvas.findImageTexture(TextureLayer::VarGlyphs, -1, mask));
    const std::vector<float>& texels = canvas.texels(mask.name);
    // Unmasked texels are all zero. Masked ones store one minus (1, 0.5, 0), which is (0, 0.5, 1),
    // with alpha equal to the transparency 0.25.
    EXPECT_THAT(ByteTexels(texels), ElementsAre(Bytes({0, 0, 0, 0}), Bytes({0, 0.5, 1, 0.25})));
}

struct LabelSeen {
    std::string text;
    bool visible;
    float x, y, angle;
};

// Runs the label builder over the DimensionLabels source, as a layer would, and records each node.
// The static_cast relies on every node being a LabelNode.
std::vector<LabelSeen> BuildLabels(VarDisplay& var, DataManager& data) {
    std::unique_ptr<NodeBuilder> builder = var.createLabelBuilder(&data);
    std::unique_ptr<ItemIterator> source =
        data.createSource(LayerType::DimensionLabels, &builder->request());
    BuildIterator nodes(builder.get(), source.get());
    std::vector<LabelSeen> seen;
    while (SceneNode* node = nodes.nextNode()) {
        const auto& label = static_cast<LabelNode&>(*node);
        seen.push_back({label.text(), label.isVisible(), label.x(), label.y(), label.angle()});
    }
    return seen;
}

TEST_F(VarDisplayTest, LabelsSitOnTheTopEdgeOfTheirGlyphs) {
    openCars();
    layout().setPosition(2, 0.4f, 0.6f);
    layout().select(2); // enlarged: half height 0.1
    std::vector<LabelSeen> labels = BuildLabels(*var, data);
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels[2].text, "Displacement");
    EXPECT_FLOAT_EQ(labels[2].x, 0.4f);
    // In this layout the label sits at y 0.6 − 0.1 = 0.5, the enlarged glyph's top edge.
    EXPECT_FLOAT_EQ(labels[2].y, 0.5f);
    EXPECT_EQ(labels[2].angle, 0.0f);

    // Label mode 2: only the selected dimensions are labelled.
    data.dimensionSelection() = {{5, 0}};
    data.setLabelMode(LabelMode::Selected);
    frame();
    EXPECT_THAT(calls({"drawLabel"}), ElementsAre("drawLabel Acceleration"));

    data.varView().setDimensionLayout(DimensionLayout::Treemap);
    modes.refreshVar();
    labels = BuildLabels(*var, data);
    // In the treemap layout labels are tilted to −20°. Dimension 0 is not selected, so its label
    // is not visible.
    EXPECT_EQ(labels[5].angle, -20.0f);
    EXPECT_FALSE(labels[0].visible);
}

TEST_F(VarDisplayTest, TheHistogramStyleWithoutATimeDimensionSaysSoOnceAfterThePaint) {
    RecordingFeedback feedback;
    // Breast cancer has no date dimension: the histogram style draws the labels alone.
    ASSERT_TRUE(open(SampleDataset("breast_cancer.okc")));
    for (VarGlyphStyle style :
         {VarGlyphStyle::Histogram, VarGlyphStyle::Scatterplot, VarGlyphStyle::PixelVertical}) {
        data.setGlyphStyle(style);
        modes.refreshVar();
        frame();
        // The labels of all 31 dimensions are drawn under every style, even when no glyph is.
        EXPECT_EQ(calls({"drawLabel"}).size(), 31u);
    }
    // No histogram texture is made without a time dimension.
    EXPECT_TRUE(canvas.textureIds(TextureLayer::HistogramGlyphs).empty());
    const std::vector<ShownMessage> told = feedback.messages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Nothing to draw");
    EXPECT_THAT(told[0].text, testing::HasSubstr("no date dimension"));

    // Repaints say nothing more; coming back to the style after other glyphs says it again.
    data.setGlyphStyle(VarGlyphStyle::Histogram);
    modes.refreshVar();
    frame();
    frame();
    // Leaving for other styles and coming back to the histogram gives exactly one more message,
    // whatever the number of repaints.
    EXPECT_EQ(feedback.messages().size(), 2u);

    // A time dimension chosen by hand is counted by, without a word.
    data.querySettings()->setTimeDimension(0);
    modes.clearVarGlyphs();
    EXPECT_EQ(feedback.messages().size(), 2u);
    // The chosen time dimension lets histogram textures be made, with no message added.
    EXPECT_FALSE(canvas.textureIds(TextureLayer::HistogramGlyphs).empty());
}

} // namespace
