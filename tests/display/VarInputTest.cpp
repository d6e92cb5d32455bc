#include "VarDisplayTestSupport.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/ItemBlock.h"
#include "basic/QuerySettings.h"
#include "support/RecordingFeedback.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The canvas calls that input causes: cursors, status texts, texture drops and renders.
const std::vector<std::string> kInputCalls = {"setHandCursor", "setArrowCursor", "setStatusText",
                                              "clearImageTextures", "render"};

// The table's cases act on the fixture from outside.
class VarInputTest : public testing::Test, public VarFixture {
public:
    // A copy of the cars with its eight dimensions apart on a grid, so that no glyph hides
    // another.
    void SetUp() override {
        std::filesystem::copy_file(SampleDataset("cars.okc"), folder.path("cars.okc"));
        folder.write("cars.pos", "0.2 0.2\n0.4 0.2\n0.6 0.2\n0.8 0.2\n"
                                 "0.2 0.6\n0.4 0.6\n0.6 0.6\n0.8 0.6\n-1");
        ASSERT_TRUE(open(folder.path("cars.okc")));
        frame();
        canvas.clearCalls();
    }
    void press(int button, int id, bool shift = false, bool control = false, bool alt = false) {
        canvas.recordModifiers(shift, control, alt);
        modes.mouseDown(&canvas, button, centre(id));
    }
    void release(int button, int id) { modes.mouseUp(&canvas, button, centre(id)); }
    void releaseAt(int button, Point2d at) { modes.mouseUp(&canvas, button, at); }
    size_t selectedItems() { return data.itemSelection()->size(); }
    TempFolder folder;
    // The cars whose normalised value of the dimension lies in [low, high].
    size_t carsWithin(int dimension, float low, float high) {
        data.selectItemsByValueRange(dimension, low, high);
        const size_t n = selectedItems();
        data.itemSelection()->clear();
        return n;
    }
};

const Point2d kOffEveryGlyph(0.999, 0.999);

struct InputCase {
    const char* name;
    std::function<void(VarInputTest&)> act;
    std::vector<std::string> canvasCalls;
    std::vector<std::string> windowCalls;
    std::function<void(VarInputTest&)> check;
};

TEST_F(VarInputTest, MouseInputActsOnTheGlyphUnderThePointer) {
    const size_t upperWeights = carsWithin(4, 0.5f, 2.0f);
    const size_t lowerWeights = carsWithin(4, -1.0f, 0.5f);
    ASSERT_GT(upperWeights, 0u);
    ASSERT_GT(lowerWeights, upperWeights);
    const InputCase cases[] = {
        {"a plain left click makes the dimension the sample dimension",
         [](VarInputTest& t) {
             t.press(0, 2);
             t.release(0, 2);
         },
         {},
         {"sample Displacement"},
         nullptr},
        {"a control drag moves the glyph where the pointer was last seen",
         [](VarInputTest& t) {
             t.press(0, 1, false, true);
             t.modes.mouseMove(&t.canvas, Point2d(0.5, 0.55));
             t.modes.mouseMove(&t.canvas, Point2d(0.7, 0.8));
             t.release(2, 1); // any button ends the drag; no filter
         },
         {"setHandCursor", "render", "render", "setArrowCursor"},
         {},
         [](VarInputTest& t) {
             EXPECT_FLOAT_EQ(t.centre(1).x, 0.7);
             EXPECT_FLOAT_EQ(t.centre(1).y, 0.8);
             EXPECT_GT(t.layout().depth(1), -0.5f);
             EXPECT_EQ(t.selectedItems(), 0u);
         }},
        {"an alt click raises the glyph",
         [](VarInputTest& t) { t.press(0, 3, false, false, true); },
         {"render"},
         {},
         [](VarInputTest& t) { EXPECT_GT(t.layout().depth(3), t.layout().depth(2)); }},
        {"shift clicks select, then deselect, raising the glyph both times",
         [](VarInputTest& t) {
             t.press(0, 4, true);
             EXPECT_TRUE(t.layout().isSelected(4));
             const float first = t.layout().depth(4);
             t.press(0, 4, true);
             EXPECT_GT(t.layout().depth(4), first);
         },
         {"render", "render"},
         {},
         [](VarInputTest& t) { EXPECT_FALSE(t.layout().isSelected(4)); }},
        {"the pointer over a glyph names it in the status bar",
         [](VarInputTest& t) {
             t.modes.mouseMove(&t.canvas, t.centre(5));
             t.modes.mouseMove(&t.canvas, kOffEveryGlyph);
         },
         {"setStatusText 0 Acceleration"},
         {},
         nullptr},
        {"a middle release orders the items by the dimension",
         [](VarInputTest& t) { t.release(1, 4); },
         // The frame drops the glyphs and histograms of the old order.
         {"render", "clearImageTextures 0", "clearImageTextures 3"},
         {},
         [](VarInputTest& t) {
             EXPECT_EQ(t.data.querySettings()->sortDimension(), 4);
             // The glyphs are built again from items in the order of the dimension's values.
             DimensionSet one;
             one.add(t.data.dimensions()->at(4));
             auto columns = t.data.createColumnIterator(&one);
             auto* block = columns->next();
             ASSERT_NE(block, nullptr);
             const bool up = t.data.querySettings()->ascending();
             EXPECT_TRUE(std::is_sorted(block->values(), block->values() + block->count(),
                                        [up](float a, float b) { return up ? a < b : b < a; }));
         }},
        {"with a position layout a middle release asks the control frame instead",
         [](VarInputTest& t) {
             t.data.querySettings()->setPositionDimension(0);
             t.data.querySettings()->setLayoutMode(QuerySettings::PositionLayout);
             t.release(1, 3);
         },
         // The frame remakes the glyphs for the position layout.
         {"render", "clearImageTextures 0", "clearImageTextures 3"},
         {"order Horsepower"},
         [](VarInputTest& t) { EXPECT_EQ(t.data.querySettings()->sortDimension(), -1); }},
        {"a right release keeps the items of the upper half",
         [](VarInputTest& t) {
             t.data.selectItemsByValueRange(4, -1.0f, 2.0f); // every car
             t.canvas.clearCalls();
             t.press(2, 4);
             t.release(2, 4);
         },
         // The data manager's layout reset renders, dropping the glyphs of the old selection;
         // then the display's own refresh.
         {"render",
          "clearImageTextures 0"}, // one frame, which drops the glyphs of the old selection
         {},
         nullptr},
        {"a shift press keeps the lower half: the release reads the press's keys",
         [](VarInputTest& t) {
             t.data.selectItemsByValueRange(4, -1.0f, 2.0f);
             t.press(2, 4, true);
             t.canvas.clearCalls();
             t.release(2, 4);
         },
         {"render",
          "clearImageTextures 0"}, // one frame, which drops the glyphs of the old selection
         {},
         nullptr},
        {"an alt right release selects the items of the upper half",
         [](VarInputTest& t) {
             t.press(2, 4, false, false, true);
             t.release(2, 4);
         },
         {"render",
          "clearImageTextures 0"}, // one frame, which drops the glyphs of the old selection
         {},
         nullptr},
        {"a right release off every glyph changes nothing but refreshes",
         [](VarInputTest& t) {
             t.press(2, 4);
             t.releaseAt(2, kOffEveryGlyph);
         },
         {"render"},
         {},
         [](VarInputTest& t) { EXPECT_EQ(t.selectedItems(), 0u); }},
        {"a left double click off a class histogram opens nothing but renders",
         [](VarInputTest& t) { t.modes.mouseDoubleClick(&t.canvas, 0, t.centre(0)); },
         {"render"},
         {},
         nullptr},
    };
    const size_t expectedSelection[] = {
        0, 0, 0, 0, 0, 0, 0, upperWeights, lowerWeights, upperWeights, 0, 0};
    static_assert(std::size(expectedSelection) == std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const InputCase& c = cases[i];
        SCOPED_TRACE(c.name);
        VarInputTest& t = *this;
        // Each case starts from the state after the first frame.
        data.itemSelection()->clear();
        data.querySettings()->setSortDimension(-1);
        data.querySettings()->setLayoutMode(QuerySettings::NoLayout);
        layout().clearSelection();
        layout().clearDepths();
        layout().requestReload();
        frame();
        canvas.clearCalls();
        links.calls.clear();

        c.act(t);
        std::vector<std::string> seen = calls(kInputCalls);
        EXPECT_THAT(seen, ElementsAreArray(c.canvasCalls));
        EXPECT_THAT(links.calls, ElementsAreArray(c.windowCalls));
        EXPECT_EQ(selectedItems(), expectedSelection[i]);
        if (c.check)
            c.check(t);
    }
}

// The lower half of the items kept by the upper half holds none: an empty selection would keep
// every item, so the glyphs keep theirs and the user is told.
TEST_F(VarInputTest, ARightReleaseThatWouldKeepNoItemKeepsTheSelectionAndSaysSo) {
    RecordingFeedback feedback;
    press(2, 4);
    release(2, 4);
    const RankMap upper = *data.itemSelection();
    ASSERT_FALSE(upper.empty());
    ASSERT_TRUE(feedback.messages().empty());
    press(2, 4, true);
    release(2, 4);
    EXPECT_EQ(*data.itemSelection(), upper);
    ASSERT_EQ(feedback.messages().size(), 1u);
    EXPECT_EQ(feedback.messages()[0].text, "No item kept has a value in the lower half of " +
                                               data.dimensions()->findById(4)->name() +
                                               ", so the glyphs keep the items they show.");
}

TEST_F(VarInputTest, ALeftClickWithoutWindowsDoesNothing) {
    modes.setWindowLinks(nullptr);
    press(0, 2);
    release(0, 2);
    EXPECT_THAT(calls(kInputCalls), IsEmpty());
}

} // namespace
