/*
 * Tests that a VarLayout mirrors a VarViewState. Each case changes the view, then calls
 * follow(view), and only then reads the layout: its mode, label angle, filter flag, positions,
 * second item, depth and presentation. Histogram names do not go through follow; the test sets
 * them on the layout itself and reads them back.
 */
#include "display/VarLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(VarLayoutTest, TheLayoutFollowsTheViewsDimensionLayout) {
    VarViewState view;
    VarLayout layout;
    struct Step {
        DimensionLayout mode;
        float angle;
        bool filterActive;
    };
    // Treemap, Selected and All each come twice, so following a mode the layout already has must
    // keep its angle and filter. Treemap and Selected give -20, the other modes 0, and only the
    // two Selected modes turn the filter on.
    const Step steps[] = {
        {DimensionLayout::Treemap, -20.0f, false}, {DimensionLayout::Selected, -20.0f, true},
        {DimensionLayout::Selected, -20.0f, true}, {DimensionLayout::SelectedReMds, 0.0f, true},
        {DimensionLayout::All, 0.0f, false},       {DimensionLayout::All, 0.0f, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.mode));
        view.setDimensionLayout(step.mode);
        layout.follow(view);
        EXPECT_EQ(layout.layoutMode(), step.mode);
        EXPECT_EQ(layout.labelAngle(), step.angle);
        EXPECT_EQ(layout.filterActive(), step.filterActive);
    }
    // Another layout reloads the positions; the same one, or another choice, does not.
    layout.setReloadRequested(false);
    // A position set after the last follow must survive a follow that changes only the glyph size.
    layout.setPosition(1, 0.5f, 0.5f);
    view.setGlyphSize(0.1f);
    layout.follow(view);
    EXPECT_TRUE(layout.hasPosition(1));
    float w, h;
    layout.size(1, w, h);
    // The width reported for a placed item is the view's glyph size, 0.1 here.
    EXPECT_FLOAT_EQ(w, 0.1f);
    // Going from All to Treemap is another layout, so the follow drops item 1's position.
    view.setDimensionLayout(DimensionLayout::Treemap);
    layout.follow(view);
    EXPECT_FALSE(layout.hasPosition(1));
}

TEST(VarLayoutTest, TheSampleDimensionIsTheSecondItemOutsideManualSelection) {
    VarViewState view;
    VarLayout layout;
    view.setSampleDimension(4);
    layout.follow(view);
    EXPECT_EQ(layout.secondItem(), 4);
    // The sample dimension stands raised: its depth is above -0.5.
    EXPECT_GT(layout.depth(4), -0.5f); // raised
    view.setSelectionMode(SelectionMode::Manual);
    layout.follow(view);
    EXPECT_EQ(layout.secondItem(), -1);
    view.setSelectionMode(SelectionMode::Similar);
    view.startDataset(); // no sample in the next dataset: no mark on the glyph of its id
    layout.follow(view);
    EXPECT_EQ(layout.secondItem(), -1);
}

TEST(VarLayoutTest, HistogramNamesAreCopiesAndTheLatestWins) {
    VarLayout layout;
    ItemLabelMap names = {{1, "a.avi"}};
    // The map is copied under key 5. Adding "b.avi" to the local map leaves the stored copy at one
    // entry until it is set again.
    layout.setHistogramNames(names, 5);
    names[2] = "b.avi";
    EXPECT_EQ(layout.histogramNames(5)->size(), 1u);
    layout.setHistogramNames(names, 5);
    EXPECT_EQ(layout.histogramNames(5)->size(), 2u);
    // A key never set gives nullptr, not an empty map.
    EXPECT_EQ(layout.histogramNames(6), nullptr);
    layout.clearHistogramNames();
    EXPECT_EQ(layout.histogramNames(5), nullptr);
}

TEST(VarLayoutTest, ThePresentationIsTheViews) {
    VarViewState view;
    VarLayout layout;
    // Before any follow, the pixel layout is Spiral and the mask is opaque.
    EXPECT_EQ(layout.pixelLayout(), PixelStyle::Spiral);
    EXPECT_EQ(layout.maskTransparency(), 1.0f);
    view.setGlyphStyle(VarGlyphStyle::PixelVertical);
    view.setGlyphStyle(VarGlyphStyle::Scatterplot); // keeps the pixel arrangement
    view.setMaskColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
    layout.follow(view);
    // reset() keeps what the last follow took from the view: the pixel arrangement and the mask
    // colour.
    layout.reset();
    EXPECT_EQ(layout.pixelLayout(), PixelStyle::Vertical);
    EXPECT_EQ(layout.maskColor().g, 0.2f);
}

} // namespace
