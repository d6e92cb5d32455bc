#include "display/VarLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(VarLayoutTest, LayoutModesTiltTheLabelsAndSwitchTheFilter) {
    VarLayout layout;
    struct Step {
        DimensionLayout mode;
        float angle;
        bool filterActive;
    };
    const Step steps[] = {
        {DimensionLayout::Treemap, -20.0f, false}, {DimensionLayout::Selected, -20.0f, true},
        {DimensionLayout::Selected, -20.0f, true}, {DimensionLayout::SelectedReMds, 0.0f, true},
        {DimensionLayout::All, 0.0f, false},       {DimensionLayout::All, 0.0f, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.mode));
        layout.setMode(step.mode);
        EXPECT_EQ(layout.layoutMode(), step.mode);
        EXPECT_EQ(layout.labelAngle(), step.angle);
        EXPECT_EQ(layout.filterActive(), step.filterActive);
    }
    // The same mode again changes nothing, whatever was changed since.
    layout.setFilterActive(true);
    layout.setMode(DimensionLayout::All);
    EXPECT_TRUE(layout.filterActive());
}

TEST(VarLayoutTest, HistogramNamesAreCopiesAndTheLatestWins) {
    VarLayout layout;
    ItemLabelMap names = {{1, "a.avi"}};
    layout.setHistogramNames(names, 5);
    names[2] = "b.avi";
    EXPECT_EQ(layout.histogramNames(5)->size(), 1u);
    layout.setHistogramNames(names, 5);
    EXPECT_EQ(layout.histogramNames(5)->size(), 2u);
    EXPECT_EQ(layout.histogramNames(6), nullptr);
    layout.clearHistogramNames();
    EXPECT_EQ(layout.histogramNames(5), nullptr);
}

TEST(VarLayoutTest, PresentationSurvivesAReset) {
    VarLayout layout;
    EXPECT_EQ(layout.pixelLayout(), PixelStyle::Spiral);
    EXPECT_EQ(layout.maskTransparency(), 1.0f);
    layout.setPixelLayout(PixelStyle::Vertical);
    layout.setMaskColor(0.1f, 0.2f, 0.3f, 1.0f);
    layout.reset();
    EXPECT_EQ(layout.pixelLayout(), PixelStyle::Vertical);
    EXPECT_EQ(layout.maskColor().g, 0.2f);
}

} // namespace
