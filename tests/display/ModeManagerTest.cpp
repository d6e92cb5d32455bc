/*
 * Tests how a ModeManager makes displays from registered factories, attaches canvases to them and
 * passes input, notifications and commands to them. The fixture links a DataManager and the
 * ModeManager to each other. It registers factories for the VaR, Image and Bin modes; each factory
 * counts its calls in `made` and returns a LoggingDisplay that writes into the shared `log` under
 * its mode's id. display() only looks a display up and gives null until one exists, while
 * displayFor() and setMode() make it. Most checks read the log or the canvas's recorded calls, so
 * tests clear the log right before the step they examine.
 */
#include "DisplayTestSupport.h"

#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "manager/LayerType.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ::testing::ElementsAre;

class ModeManagerTest : public ::testing::Test {
protected:
    ModeManagerTest() {
        // The two managers point at each other before any display exists, so every display made
        // later reports both, as DisplaysAreMadeOnceOnFirstUse checks.
        modes.setDataManager(&data);
        data.setModeManager(&modes);
        for (DisplayMode mode : {DisplayMode::Var, DisplayMode::Image, DisplayMode::Bin}) {
            // mode is captured by value, so each factory counts and names only its own mode; None
            // and ParallelCoordinates get no factory here.
            modes.registerDisplay(mode, [this, mode] {
                ++made[mode];
                return std::make_unique<LoggingDisplay>(log, std::to_string(DisplayModeId(mode)));
            });
        }
    }
    // The cast is unchecked: it holds only for the three registered modes, and only after their
    // display has been made.
    LoggingDisplay* shown(DisplayMode mode) {
        return static_cast<LoggingDisplay*>(modes.display(mode));
    }
    std::vector<std::string> layerTypes(DisplayMode mode) {
        std::vector<std::string> types;
        for (const Layer& layer : modes.display(mode)->layers())
            types.push_back(std::to_string(static_cast<int>(layer.type())));
        return types;
    }

    // log and made are declared before data and modes, so they are destroyed after them and
    // outlive the displays that write into them.
    Log log;
    std::map<DisplayMode, int> made;
    DataManager data;
    ModeManager modes;
    RecordingCanvas canvas;
};

TEST_F(ModeManagerTest, DisplaysAreMadeOnceOnFirstUse) {
    // The display is looked up before any use, so it is still null and nothing has been made yet.
    EXPECT_EQ(modes.display(DisplayMode::Var), nullptr);
    DisplayInterface* var = modes.displayFor(DisplayMode::Var);
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(modes.displayFor(DisplayMode::Var), var);
    EXPECT_EQ(made[DisplayMode::Var], 1);
    EXPECT_EQ(var->manager(), &modes);
    EXPECT_EQ(var->dataManager(), &data);
    EXPECT_EQ(var->colorScheme(), modes.colorScheme());
    // Modes without a factory, including a value outside the enum, give null rather than a
    // display.
    for (DisplayMode none :
         {DisplayMode::None, DisplayMode::ParallelCoordinates, static_cast<DisplayMode>(42)})
        EXPECT_EQ(modes.displayFor(none), nullptr) << DisplayModeId(none);
}

TEST_F(ModeManagerTest, SetModeAttachesTheCanvasToOneDisplay) {
    modes.setMode(&canvas, DisplayMode::Var);
    EXPECT_EQ(canvas.client(), &modes);
    DisplayInterface* var = modes.display(DisplayMode::Var);
    EXPECT_EQ(modes.displayOf(&canvas), var);
    EXPECT_THAT(var->canvases(), ElementsAre(&canvas));
    // Setting the same mode again must not attach the canvas a second time.
    modes.setMode(&canvas, DisplayMode::Var);
    EXPECT_EQ(var->canvases().size(), 1u);

    modes.setMode(&canvas, DisplayMode::Image);
    EXPECT_TRUE(var->canvases().empty());
    EXPECT_EQ(var->currentCanvas(), &canvas); // a detached display keeps its current canvas
    EXPECT_THAT(modes.display(DisplayMode::Image)->canvases(), ElementsAre(&canvas));

    // None detaches the canvas from every display.
    modes.setMode(&canvas, DisplayMode::None);
    EXPECT_EQ(modes.displayOf(&canvas), nullptr);
    EXPECT_TRUE(modes.display(DisplayMode::Image)->canvases().empty());
    // A dataset is opened, so an attached display would draw; the empty log after render shows the
    // canvas now has none.
    ASSERT_TRUE(data.openDataset(SampleDataset("cars.okc")));
    log.clear();
    canvas.render(); // shows nothing: only cleared by the canvas itself
    EXPECT_TRUE(log.empty());
}

TEST_F(ModeManagerTest, AForgottenCanvasIsKeptByNoDisplay) {
    modes.setMode(&canvas, DisplayMode::Var);
    modes.setMode(&canvas, DisplayMode::Image); // the VaR display keeps it as its current one
    // Unlike setMode, forgetCanvas also drops the current canvas that a detached display kept, so
    // no display refers to it afterwards.
    modes.forgetCanvas(&canvas);
    for (DisplayMode mode : {DisplayMode::Var, DisplayMode::Image}) {
        EXPECT_TRUE(modes.display(mode)->canvases().empty()) << DisplayModeId(mode);
        EXPECT_EQ(modes.display(mode)->currentCanvas(), nullptr) << DisplayModeId(mode);
    }
    EXPECT_EQ(modes.displayOf(&canvas), nullptr);
}

TEST_F(ModeManagerTest, InputReachesTheAttachedDisplayOnlyWhileADatasetIsOpen) {
    RecordingCanvas other;
    modes.setMode(&canvas, DisplayMode::Var);
    modes.setMode(&other, DisplayMode::Image);
    // No dataset is open yet, so neither input nor drawing reaches a display.
    modes.mouseDown(&canvas, 0, Point2d(0.25, 0.5));
    modes.draw(&canvas);
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(data.openDataset(SampleDataset("cars.okc")));
    log.clear();
    modes.mouseDown(&canvas, 2, Point2d(0.25, 0.5));
    modes.mouseUp(&other, 1, Point2d(1.0, -0.125));
    modes.mouseDoubleClick(&canvas, 0, Point2d(0.5, 0.5));
    modes.mouseMove(&other, Point2d(0.75, 0.0));
    // Each event goes only to the display of the canvas it names: entries start with that
    // display's mode id, 101 for the VaR display on canvas and 111 for the Image display on other.
    // mouseMove has no button and logs -1.
    EXPECT_THAT(log, ElementsAre("101 mouseDown 2 (0.250000, 0.500000)",
                                 "111 mouseUp 1 (1.000000, -0.125000)",
                                 "101 mouseDoubleClick 0 (0.500000, 0.500000)",
                                 "111 mouseMove -1 (0.750000, 0.000000)"));

    // The modifier flags are kept on the canvas itself.
    modes.keyDown(&canvas, Canvas::kShiftKey);
    EXPECT_TRUE(canvas.shiftDown());
    modes.keyUp(&canvas, Canvas::kShiftKey);
    EXPECT_FALSE(canvas.shiftDown());
    modes.keyDown(&canvas, 311); // caps lock: no flag
    EXPECT_FALSE(canvas.shiftDown() || canvas.ctrlDown() || canvas.altDown());

    log.clear();
    modes.draw(&canvas);
    // With a dataset open, draw reaches the VaR display, which logs only the start of its frame.
    EXPECT_THAT(log, ElementsAre("beginFrame"));
}

TEST_F(ModeManagerTest, NotificationsReachEveryDisplay) {
    modes.setMode(&canvas, DisplayMode::Var);
    // Bin and Image displays exist without any canvas, yet they still receive notifications.
    modes.displayFor(DisplayMode::Bin);
    modes.displayFor(DisplayMode::Image);
    ASSERT_TRUE(data.openDataset(SampleDataset("cars.okc")));
    data.reset();
    // Each notification reaches all three displays in the order 101, 111, 112 before the next
    // notification starts.
    EXPECT_THAT(log, ElementsAre("101 dimensionsChanged", "111 dimensionsChanged",
                                 "112 dimensionsChanged", "101 datasetReset", "111 datasetReset",
                                 "112 datasetReset"));

    // A new item selection: a display resets its layouts in its next frame, once; its first
    // frame of a dataset has nothing to reset.
    ASSERT_TRUE(data.openDataset(SampleDataset("cars.okc")));
    // The first frame of the reopened dataset has nothing to reset; the selection made after it
    // marks the layouts for reset.
    canvas.render();
    data.selectSimilarItems(0.5f);
    log.clear();
    canvas.render();
    canvas.render();
    EXPECT_EQ(std::count(log.begin(), log.end(), "101 resetLayouts"), 1);
    // The Image display has no canvas, so it is never drawn and so never resets.
    EXPECT_EQ(std::count(log.begin(), log.end(), "111 resetLayouts"), 0) << "not drawn";
}

TEST_F(ModeManagerTest, CommandsChangeTheirDisplayAndRenderIt) {
    // Before the displays are made every command does nothing.
    modes.reloadVarPositions();
    modes.clearVarGlyphs();
    modes.refreshImage();
    modes.refreshAll();
    // Commands must not create displays as a side effect.
    EXPECT_EQ(made[DisplayMode::Var] + made[DisplayMode::Image], 0);

    modes.setMode(&canvas, DisplayMode::Var);
    GlyphLayout& var = shown(DisplayMode::Var)->layout;
    // raise lifts glyph 4 above -0.5 in depth, and randomizing pushes it below, which shows the
    // command reached the VaR layout.
    var.raise(4);
    EXPECT_GT(var.depth(4), -0.5f);
    modes.randomizeVarDepths();
    EXPECT_LT(var.depth(4), -0.5f);
    modes.clearVarGlyphs();
    modes.refreshVarMask();
    // There is one render after each of the three commands, with the texture calls made by
    // clearVarGlyphs and refreshVarMask in between.
    EXPECT_THAT(canvas.calls(),
                ElementsAre("render", "clearImageTextures 0", "clearImageTextures 3", "render",
                            "deleteImageTexture 0 -1", "render"));

    // The flag is cleared first, so the check below shows reloadVarPositions set it; that call
    // also drops the stored positions.
    var.setReloadRequested(false);
    var.setPosition(1, 0.5f, 0.5f);
    modes.reloadVarPositions();
    EXPECT_TRUE(var.reloadRequested());
    EXPECT_FALSE(var.hasPosition(1));

    modes.displayFor(DisplayMode::Image);
    GlyphLayout& image = shown(DisplayMode::Image)->layout;
    // The current item reaches only the Image layout; the VaR layout keeps -1.
    modes.setImageCurrentItem(7);
    EXPECT_EQ(image.currentItem(), 7);
    EXPECT_EQ(var.currentItem(), -1);
}

} // namespace
