#include "display/GlyphLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

namespace {

using ::testing::ElementsAre;

// Hands out the given values in turn, then 0.5.
struct ScriptedRandom {
    explicit ScriptedRandom(std::deque<double> values) : values(std::move(values)) {}
    double operator()() {
        if (values.empty())
            return 0.5;
        const double v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<double> values;
};

// A kind that keeps the layout mode it is given.
struct ModalLayout : GlyphLayout {
    using GlyphLayout::GlyphLayout;
    using GlyphLayout::setReloadOnFilterChange;
};

TEST(GlyphLayoutTest, SizesStayInRangeAndBoxesInsideTheSquare) {
    GlyphLayout layout;
    float w, h;
    for (float ignored : {1.5f, -0.1f}) {
        layout.setSize(ignored);
        layout.size(1, w, h);
        EXPECT_FLOAT_EQ(w, 0.05f) << ignored;
    }
    layout.select(1);
    layout.size(1, w, h);
    EXPECT_FLOAT_EQ(h, 0.1f); // selected glyphs are enlarged by the zoom, 2

    float x, y;
    layout.setPosition(1, 0.02f, 0.99f);
    layout.position(1, x, y);
    EXPECT_FLOAT_EQ(x, 0.1f);
    EXPECT_FLOAT_EQ(y, 0.9f);
    layout.deselect(1);
    layout.position(1, x, y); // the stored position did not move
    EXPECT_FLOAT_EQ(x, 0.05f);
    EXPECT_FLOAT_EQ(y, 0.95f);

    layout.setSize(0.0f);
    layout.size(1, w, h);
    EXPECT_EQ(w, 0.0f);
    layout.reset(); // another dataset starts at the default size
    EXPECT_FLOAT_EQ(layout.halfSize(), GlyphSize::kDefault);
}

TEST(GlyphSizeTest, ASliderRunsFromTheSmallestToTheLargestSizeAndShowsTheSizeInForce) {
    EXPECT_FLOAT_EQ(GlyphSize::AtSlider(0, 1000), GlyphSize::kSmallest);
    EXPECT_FLOAT_EQ(GlyphSize::AtSlider(500, 500), GlyphSize::kLargest);
    EXPECT_FLOAT_EQ(GlyphSize::AtSlider(-3, 1000), GlyphSize::kSmallest);
    EXPECT_FLOAT_EQ(GlyphSize::AtSlider(1200, 1000), GlyphSize::kLargest);

    const struct {
        float size;
        int maximum, position;
    } cases[] = {{GlyphSize::kDefault, 1000, 184},
                 {GlyphSize::kDefault, 500, 92},
                 {0.0f, 1000, 0},
                 {0.9f, 1000, 1000},
                 {GlyphSize::kLargest, 500, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(GlyphSize::SliderAt(c.size, c.maximum), c.position);
        if (c.size >= GlyphSize::kSmallest && c.size <= GlyphSize::kLargest) {
            EXPECT_NEAR(GlyphSize::AtSlider(c.position, c.maximum), c.size, 0.0005f);
        }
    }
}

TEST(GlyphLayoutTest, NewGlyphsGetARandomPlaceAndDepthOnce) {
    GlyphLayout layout(ScriptedRandom({0.25, 0.75, 0.4, 0.9}));
    float x, y;
    layout.position(5, x, y);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    layout.position(5, x, y);
    EXPECT_FLOAT_EQ(y, 0.75f);
    EXPECT_THAT(layout.ids(), ElementsAre(5));

    EXPECT_FLOAT_EQ(layout.depth(5), 0.4f - 1.5f);
    EXPECT_FLOAT_EQ(layout.depth(5), 0.4f - 1.5f);
    layout.setDepthMode(GlyphLayout::DepthMode::Fixed);
    EXPECT_FLOAT_EQ(layout.depth(6), -1.0f);

    layout.reset();
    EXPECT_TRUE(layout.reloadRequested());
    EXPECT_FALSE(layout.hasPosition(5));
    EXPECT_FLOAT_EQ(layout.depth(5), -1.0f);
}

TEST(GlyphLayoutTest, EveryRaisePutsTheGlyphInFront) {
    GlyphLayout layout;
    layout.setDepthMode(GlyphLayout::DepthMode::Fixed);
    layout.raise(-1);
    EXPECT_FLOAT_EQ(layout.depth(3), -1.0f);
    layout.raise(3);
    layout.raise(4);
    EXPECT_GT(layout.depth(3), -0.5f);
    EXPECT_GT(layout.depth(4), layout.depth(3));

    // The running depth reaches the front after 49,968 raises: all depths restart at the back.
    for (int raises = 2; raises < 49967; ++raises)
        layout.raise(4);
    EXPECT_GT(layout.depth(3), -0.5f);
    layout.raise(4);
    EXPECT_FLOAT_EQ(layout.depth(4), -0.5f);
    EXPECT_FLOAT_EQ(layout.depth(3), -1.0f);
}

TEST(GlyphLayoutTest, HitTestFindsTheFrontMostGlyphDrawn) {
    GlyphLayout layout;
    layout.setDepthMode(GlyphLayout::DepthMode::Fixed);
    layout.setSize(0.0625f); // exact in binary, so the edges are exact
    layout.setPosition(1, 0.5f, 0.5f);
    layout.setPosition(2, 0.5625f, 0.5f);
    layout.setPosition(3, 0.2f, 0.2f);
    layout.markVisible(1);
    layout.markVisible(2);
    layout.markVisible(9); // drawn without a position: never hit

    EXPECT_EQ(layout.hitTest(0.52f, 0.5f), 1); // same depth: the first met
    layout.raise(2);
    EXPECT_EQ(layout.hitTest(0.52f, 0.5f), 2);
    EXPECT_EQ(layout.hitTest(0.47f, 0.5f), 1);
    EXPECT_EQ(layout.hitTest(0.625f, 0.5f), -1); // on the right edge of glyph 2
    EXPECT_EQ(layout.hitTest(0.2f, 0.2f), -1);   // not drawn in the last frame
    layout.markVisible(3);
    EXPECT_EQ(layout.hitTest(0.2f, 0.2f), 3);
    layout.clearVisible();
    EXPECT_EQ(layout.hitTest(0.5f, 0.5f), -1);
}

TEST(GlyphLayoutTest, FilterAndLabelSetsNameTheGlyphsShown) {
    ModalLayout layout;
    layout.setDepthMode(GlyphLayout::DepthMode::Fixed);
    EXPECT_TRUE(layout.passesFilter(4));
    EXPECT_TRUE(layout.isLabelVisible(4));
    RankMap labels = {{2, 0}};
    layout.setLabelSet(&labels);
    EXPECT_TRUE(layout.isLabelVisible(2));
    EXPECT_FALSE(layout.isLabelVisible(4));

    for (int id : {1, 2, 3, 4})
        layout.setPosition(id, 0.5f, 0.5f);
    RankMap selection = {{3, 0}, {1, 1}};
    layout.setFilter(&selection);
    EXPECT_FALSE(layout.passesFilter(4));
    EXPECT_FLOAT_EQ(layout.depth(1), -1.0f); // no filter change was marked: nothing raised
    EXPECT_EQ(layout.itemCount(), 4);
    layout.setFilterActive(true);
    EXPECT_EQ(layout.itemCount(), 2);
    EXPECT_THAT(layout.ids(), ElementsAre(1, 3));

    // After a filter change the next filter is raised, and the second item in front of it.
    layout.setSecondItem(4);
    layout.markFilterChanged();
    layout.setFilter(&selection);
    EXPECT_GT(layout.depth(1), -0.5f);
    EXPECT_GT(layout.depth(3), layout.depth(1));
    EXPECT_GT(layout.depth(4), layout.depth(3));
    EXPECT_TRUE(layout.hasPosition(1));

    layout.setReloadOnFilterChange(true); // as the layouts of the passing ids alone do
    layout.markFilterChanged();
    EXPECT_TRUE(layout.reloadRequested());
    EXPECT_FALSE(layout.hasPosition(1));
}

} // namespace
