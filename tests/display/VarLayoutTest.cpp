#include "display/VarLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(VarLayoutTest, LayoutModesTiltTheLabelsAndSwitchTheFilter) {
    VarLayout layout;
    struct Step {
        int mode;
        float angle;
        bool filterActive;
    };
    const Step steps[] = {{2, -20.0f, false}, {1, -20.0f, true}, {1, -20.0f, true},
                          {3, 0.0f, true},    {0, 0.0f, false},  {0, 0.0f, false}};
    for (const Step& step : steps) {
        layout.setMode(step.mode);
        EXPECT_EQ(layout.layoutMode(), step.mode);
        EXPECT_EQ(layout.labelAngle(), step.angle) << step.mode;
        EXPECT_EQ(layout.filterActive(), step.filterActive) << step.mode;
    }
    // The same mode again changes nothing, whatever was changed since.
    layout.setFilterActive(true);
    layout.setMode(0);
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
