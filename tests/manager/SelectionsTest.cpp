/*
 * Tests how the manager turns value ranges, names and distance thresholds into item and dimension
 * selections, and how its by-name setters, label modes, glyph styles and query settings behave. A
 * selection is a RankMap from item or dimension index to rank, and the expectations check both
 * which indices are kept and the ranks they get. Most tests open a small dataset first, since
 * every selection call fails without an item source. Each change that alters a selection must
 * raise the selection revision; a call that changes nothing must leave it as it was.
 */
#include "ManagerFixtures.h"

#include "basic/DataSourceBase.h"
#include "basic/ItemRecord.h"
#include "manager/QuerySettingsScope.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Six items "0.jpg" to "5.jpg" of one dimension whose range is [0, 1], so each value is its
// normalized value.
const char* kSixValues = "1 6 images\nx\n0 1 5\n0.jpg 0.1\n1.jpg 0.2\n2.jpg 0.3\n3.jpg 0.4\n"
                         "4.jpg 0.5\n5.jpg 0.2\n";

// Each test gets a fresh manager from ManagerFixture, so a selection, sample or setting made in
// one test never carries into another.
class SelectionsTest : public ::testing::Test, protected ManagerFixture {
protected:
    void openSixValues() { ASSERT_TRUE(manager.openDataset(file("six.okc", kSixValues))); }
    // Returns the manager's own selection by reference, so tests can edit it directly, as with
    // items()[3] = 0 or items().clear(), to set up a starting selection.
    RankMap& items() { return *manager.itemSelection(); }
    // Picks the sample item by name and throws the found index away; an empty name leaves no
    // sample, which the filter tests rely on.
    void sample(const std::string& name) {
        int index = 0;
        manager.setSampleImageByName(name, index);
    }
};

TEST_F(SelectionsTest, ValueRangeSelectsTheItemsWithinItsEndsInItemOrder) {
    openSixValues();
    // Sampling is switched on here so the last check can show that the range selection turns it
    // off only while it fetches.
    manager.querySettings()->setSamplingEnabled(true);
    sample("4.jpg");
    // A stored position gives the check below something to see cleared.
    manager.itemPositions()[0] = Point2d(0.5, 0.5);
    const unsigned revision = manager.itemSelectionRevision();

    // Values 0.1, 0.2, 0.3, 0.4, 0.5 and 0.2 against [0.2, 0.4] keep items 1, 2, 3 and 5; they are
    // ranked 0 to 3 by item index, not by value.
    ASSERT_TRUE(manager.selectItemsByValueRange(0, 0.2f, 0.4f));
    EXPECT_EQ(items(), (RankMap{{1, 0}, {2, 1}, {3, 2}, {5, 3}})); // both ends included
    EXPECT_EQ(manager.sampleImage(), -1);
    EXPECT_TRUE(manager.itemPositions().empty());
    EXPECT_GT(manager.itemSelectionRevision(), revision); // by which the displays reset
    EXPECT_TRUE(manager.querySettings()->samplingOn());   // switched off only for the fetch

    // No value reaches 0.6, so the selection becomes empty.
    ASSERT_TRUE(manager.selectItemsByValueRange(0, 0.6f, 2.0f));
    EXPECT_TRUE(items().empty());
}

TEST_F(SelectionsTest, FilterKeepsTheSampleItemFirstWhateverItsValue) {
    openSixValues();
    // Starts from a selection of all six items.
    ASSERT_TRUE(manager.selectItemsByValueRange(0, 0.0f, 1.0f));
    sample("4.jpg"); // value 0.5, outside the range below
    manager.itemPositions()[4] = Point2d(0.5, 0.5);
    const unsigned revision = manager.itemSelectionRevision();

    ASSERT_TRUE(manager.filterItemsByValueRange(0, -1.0f, 0.35f));
    // Items 0, 1, 2 and 5 lie in [-1, 0.35] and take ranks 1 to 4 in item order, while sample item
    // 4 takes rank 0 although its 0.5 is outside the range.
    EXPECT_EQ(items(), (RankMap{{0, 1}, {1, 2}, {2, 3}, {4, 0}, {5, 4}}));
    EXPECT_TRUE(manager.itemPositions().empty());
    EXPECT_GT(manager.itemSelectionRevision(), revision);

    // Without a sample the rest is ranked from 0; a filter never adds items.
    sample("");
    ASSERT_TRUE(manager.filterItemsByValueRange(0, 0.15f, 2.0f));
    // Of selected items 0, 1, 2, 4 and 5, only item 0 (0.1) falls below 0.15; item 3 has 0.4,
    // inside the range, but was not selected before.
    EXPECT_EQ(items(), (RankMap{{1, 0}, {2, 1}, {4, 2}, {5, 3}})); // item 3 stays out
}

// No selection stands for every item, so that a filter on it keeps some of them.
TEST_F(SelectionsTest, AFilterWithoutASelectionStartsFromEveryItem) {
    openSixValues();
    ASSERT_TRUE(manager.filterItemsByValueRange(0, 0.35f, 2.0f));
    // Only items 3 (0.4) and 4 (0.5) reach 0.35.
    EXPECT_EQ(items(), (RankMap{{3, 0}, {4, 1}}));

    // A range that keeps none of them changes nothing: an empty selection would keep all.
    const unsigned revision = manager.itemSelectionRevision();
    ASSERT_TRUE(manager.filterItemsByValueRange(0, 0.0f, 0.3f));
    EXPECT_EQ(items(), (RankMap{{3, 0}, {4, 1}}));
    EXPECT_EQ(manager.itemSelectionRevision(), revision) << "the layouts stay as they are";

    items().clear();
    sample("3.jpg");
    ASSERT_TRUE(manager.filterItemsByValueRange(0, -1.0f, 0.25f));
    // From an empty selection again, items 0, 1 and 5 fall within [-1, 0.25] and follow sample
    // item 3, which is ranked 0 despite its 0.4.
    EXPECT_EQ(items(), (RankMap{{0, 1}, {1, 2}, {3, 0}, {5, 3}}));
}

TEST_F(SelectionsTest, ValueRangesMatchTheItemRowsOfASampleDataset) {
    ASSERT_TRUE(manager.openDataset(SampleDataset("cars.okc")));
    for (int dimension : {0, 4}) {
        std::vector<int> upperHalf;
        // Reads normalized values, one column per dimension, to find by hand the items whose value
        // is at least 0.5.
        auto rows = manager.createItemIterator(manager.dimensions(), ValueColumns::One,
                                               ItemValues::Normalized, ItemDescriptions::With);
        while (auto* row = rows->next()) {
            if (static_cast<float>(row->value(0, 0, dimension)) >= 0.5f)
                upperHalf.push_back(row->itemId());
        }
        ASSERT_TRUE(manager.selectItemsByValueRange(dimension, 0.5f, 2.0f));
        ASSERT_EQ(items().size(), upperHalf.size()) << dimension;
        ASSERT_FALSE(upperHalf.empty());
        // The selection's smallest item index matches the first row read, and its largest key has
        // rank size - 1, so the ranks run 0 to n - 1 with no gaps.
        EXPECT_EQ(items().begin()->first, upperHalf.front()) << dimension;
        EXPECT_EQ(items().rbegin()->second, static_cast<int>(upperHalf.size()) - 1);

        // Values exactly 0.5 lie in both ranges, so the filter keeps only items already in the
        // upper half.
        ASSERT_TRUE(manager.filterItemsByValueRange(dimension, -1.0f, 0.5f));
        for (const auto& [item, rank] : items())
            EXPECT_NE(std::find(upperHalf.begin(), upperHalf.end(), item), upperHalf.end());
    }
}

TEST_F(SelectionsTest, ValueRangesNeedItemsAndTheDimension) {
    openSixValues();
    items()[3] = 0;
    const unsigned revision = manager.itemSelectionRevision();
    // The dataset has only dimension 0, so dimension 1 and dimension -1 are both refused.
    EXPECT_FALSE(manager.selectItemsByValueRange(1, 0.0f, 1.0f)); // one dimension only
    EXPECT_FALSE(manager.filterItemsByValueRange(-1, 0.0f, 1.0f));

    // A failed open leaves the manager with no item source, under which both range calls fail.
    ASSERT_FALSE(manager.openDataset(folder.path("absent.okc"))); // no item source
    items()[1] = 0;
    EXPECT_FALSE(manager.selectItemsByValueRange(0, 0.0f, 1.0f));
    EXPECT_FALSE(manager.filterItemsByValueRange(0, 0.5f, 1.0f));
    // None of the four failed calls touched the selection or its revision.
    EXPECT_EQ(items(), (RankMap{{1, 0}}));
    EXPECT_EQ(manager.itemSelectionRevision(), revision);
}

TEST_F(SelectionsTest, ItemsAreFoundByTheirNames) {
    // Ids follow row order, so "1.jpg" is item 4 and "2.png" item 3: lookup goes by the whole
    // name, never by a number in it.
    ASSERT_TRUE(manager.openDataset(file("pets.okc", "1 5 images\nx\n0 1 5\ncat.jpg 0.1\n"
                                                     "dog.jpg 0.2\nfish.jpg 0.3\n2.png 0.4\n"
                                                     "1.jpg 0.5\n")));
    struct Case {
        const char* name;
        int id; // -1: no item of that name
    } cases[] = {{"dog.jpg", 1}, {"fish.jpg", 2}, {"1.jpg", 4}, {"2.png", 3},
                 {"cat.jpg", 0}, {"", -1},        {"cat", -1},  {"7.jpg", -1}};
    for (const Case& c : cases) {
        // Both out-parameters start at 99 so the test can see that a miss writes -1 into them
        // rather than leaving them alone.
        int index = 99, sampleIndex = 99;
        EXPECT_EQ(manager.setItemIndexByName(c.name, index), c.id >= 0) << c.name;
        EXPECT_EQ(index, c.id) << c.name;
        EXPECT_EQ(manager.itemIndex(), c.id) << c.name;
        EXPECT_EQ(manager.setSampleImageByName(c.name, sampleIndex), c.id >= 0) << c.name;
        EXPECT_EQ(sampleIndex, c.id) << c.name;
        EXPECT_EQ(manager.sampleImage(), c.id) << c.name;
    }
}

TEST_F(SelectionsTest, SimilarDimensionsNearestFirst) {
    // openFour comes from the fixture; the thresholds and expected ranks below depend on the
    // distances between its dimensions a to d.
    ASSERT_TRUE(openFour());
    int index = -1;
    ASSERT_TRUE(manager.setSampleDimensionByName("a", index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(manager.selectDimensions(0.9f));
    // Dimensions within 0.9 of sample "a" are ranked nearest first, so dimension 2, "c", is third
    // in the selected list.
    EXPECT_EQ(manager.dimensionSelection(), (RankMap{{0, 0}, {1, 1}, {2, 2}}));
    ASSERT_EQ(manager.selectedDimensions()->count(), 3);
    EXPECT_EQ(manager.selectedDimensions()->at(2)->name(), "c");

    ASSERT_TRUE(manager.selectDimensions(0.1f)); // below every distance: the sample alone
    EXPECT_EQ(manager.dimensionSelection(), (RankMap{{0, 0}}));

    // An unknown name clears the sample and writes -1; without a sample, selectDimensions fails
    // and leaves the selection empty.
    EXPECT_FALSE(manager.setSampleDimensionByName("nothing", index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(manager.selectDimensions(0.9f));
    EXPECT_TRUE(manager.dimensionSelection().empty());
}

TEST_F(SelectionsTest, DistinctDimensionsByEitherRule) {
    struct Case {
        const char* what;
        DistinctBy by;
        const char* sample;
        float threshold;
        RankMap selected;
    } cases[] = {
        // d is picked for its total distance and keeps c out; c has as many neighbours as d
        // and comes first.
        {"total distance", DistinctBy::TotalDistance, "a", 0.35f, {{0, 0}, {3, 1}}},
        {"neighbour count", DistinctBy::NeighbourCount, "a", 0.35f, {{0, 0}, {2, 1}}},
        // With no threshold every dimension is chosen, one at a time in index order.
        {"neighbours, no threshold",
         DistinctBy::NeighbourCount,
         "c",
         0.0f,
         {{0, 1}, {1, 2}, {2, 0}, {3, 3}}},
        {"everything close", DistinctBy::TotalDistance, "b", 1.0f, {{1, 0}}},
    };
    ASSERT_TRUE(openFour());
    manager.setSelectionMode(SelectionMode::Distinct);
    // Each case sets its own variant and sample before selecting, so the cases do not depend on
    // one another's results.
    for (const Case& c : cases) {
        int index = -1;
        manager.setDistinctVariant(c.by);
        ASSERT_TRUE(manager.setSampleDimensionByName(c.sample, index)) << c.what;
        ASSERT_TRUE(manager.selectDimensions(c.threshold)) << c.what;
        EXPECT_EQ(manager.dimensionSelection(), c.selected) << c.what;
    }
}

TEST_F(SelectionsTest, WithoutTheDatabaseTheDistancesAreMadeFromTheItems) {
    // Opened directly rather than through openFour, so that the dimension distances come from the
    // items.
    ASSERT_TRUE(manager.openDataset(file("four.okc", kFourDimensions)));
    int index = -1;
    ASSERT_TRUE(manager.setSampleDimensionByName("b", index));
    for (SelectionMode mode : {SelectionMode::Similar, SelectionMode::Distinct}) {
        manager.setSelectionMode(mode);
        ASSERT_TRUE(manager.selectDimensions(0.5f)) << static_cast<int>(mode);
        EXPECT_GT(manager.dimensionSelection().size(), 1u) << static_cast<int>(mode);
    }
    // The table the import writes, of the similarity kind chosen for imports.
    const std::string made = WithoutRecord(folder.read("four.cov"));
    ASSERT_TRUE(WriteDistanceFile(manager, manager.cooccurrenceSimilarity()));
    EXPECT_EQ(folder.read("four.cov"), made);
}

TEST_F(SelectionsTest, ManualSelectionTogglesAndTheSelectedListFollows) {
    ASSERT_TRUE(openFour());
    manager.setSelectedOnly(true);
    // In manual mode naming a dimension toggles it in the selection rather than choosing a sample.
    manager.setSelectionMode(SelectionMode::Manual);
    int index = 42;
    const int changes = observer.dimensionChanges;
    ASSERT_TRUE(manager.setSampleDimensionByName("c", index));
    ASSERT_TRUE(manager.setSampleDimensionByName("a", index));
    // A toggle never writes the index out-parameter, so it keeps 42.
    EXPECT_EQ(index, 42);
    // "c" was added first and got rank 0, "a" came next and got rank 1.
    EXPECT_EQ(manager.dimensionSelection(), (RankMap{{0, 1}, {2, 0}}));
    ASSERT_EQ(manager.currentDimensions(), manager.selectedDimensions());
    EXPECT_EQ(manager.currentDimensions()->count(), 2);
    // Each toggle notifies the observer of one dimension change.
    EXPECT_EQ(observer.dimensionChanges, changes + 2);

    ASSERT_TRUE(manager.setSampleDimensionByName("d", index));
    ASSERT_TRUE(manager.setSampleDimensionByName("d", index)); // twice: as it was
    EXPECT_EQ(manager.dimensionSelection(), (RankMap{{0, 1}, {2, 0}}));
    EXPECT_FALSE(manager.setSampleDimensionByName("", index));
    // Manual mode ignores thresholds, so selectDimensions fails and the two selected dimensions
    // stay.
    EXPECT_FALSE(manager.selectDimensions(0.5f)); // the threshold has no say
    EXPECT_EQ(manager.currentDimensions()->count(), 2);
    EXPECT_EQ(manager.sampleDimension(), -1);

    manager.setSelectedOnly(false);
    // Once selected-only is off, the current dimensions are all of them and stay so as toggles go
    // on.
    EXPECT_EQ(manager.currentDimensions(), manager.dimensions());
    ASSERT_TRUE(manager.setSampleDimensionByName("c", index));
    EXPECT_EQ(manager.currentDimensions(), manager.dimensions());
    EXPECT_EQ(manager.selectedDimensions()->count(), 1);

    // Ranks stay unique when one is taken out between others.
    for (const char* name : {"b", "c", "c", "d"})
        ASSERT_TRUE(manager.setSampleDimensionByName(name, index));
    // "b" takes rank 1 and "c" rank 2; once "c" leaves, "d" is given the free rank 2.
    EXPECT_EQ(manager.dimensionSelection(), (RankMap{{0, 0}, {1, 1}, {3, 2}}));
}

TEST_F(SelectionsTest, ByNameSettersFindDimensionsOrClearTheirSetting) {
    ASSERT_TRUE(manager.openDataset(file("named.okc", kNamedItems)));
    QuerySettings& settings = *manager.querySettings();
    // Lookup is case-sensitive: "Kind" finds nothing.
    EXPECT_EQ(manager.dimensionIndexByName("kind"), 1);
    EXPECT_EQ(manager.dimensionIndexByName("Kind"), -1);

    // The glyph-item kind decides which setting the named dimension goes to: time, position or
    // sort.
    EXPECT_TRUE(manager.setOrderDimensionByName("length", GlyphItems::OverTime));
    EXPECT_EQ(settings.timeDimension(), 0);
    EXPECT_TRUE(manager.setOrderDimensionByName("kind", GlyphItems::Positioned));
    EXPECT_EQ(settings.positionDimension(), 1);
    EXPECT_TRUE(manager.setOrderDimensionByName("built", GlyphItems::Sorted));
    EXPECT_EQ(settings.sortDimension(), 2);
    settings.setSortDimension(-1);
    // An empty name fails; sort was already -1 and stays so.
    EXPECT_FALSE(manager.setOrderDimensionByName("", GlyphItems::Sorted));
    EXPECT_EQ(settings.sortDimension(), -1);

    EXPECT_TRUE(manager.setMaskDimensionByName("kind"));
    EXPECT_EQ(settings.maskDimension(), 1);
    // Masking takes only a non-numeric dimension: "length" fails and clears the mask dimension to
    // -1 rather than keeping "kind".
    EXPECT_FALSE(manager.setMaskDimensionByName("length")); // numeric: no masking
    EXPECT_EQ(settings.maskDimension(), -1);
    manager.setMaskValue("van");
    EXPECT_EQ(settings.maskValue(), "van");

    EXPECT_TRUE(manager.setSortDimensionByName("kind"));
    EXPECT_EQ(settings.sortDimension(), 1);
    // A failed sort, rainfall or focus lookup clears its setting to -1 instead of keeping the old
    // value.
    EXPECT_FALSE(manager.setSortDimensionByName("x"));
    EXPECT_EQ(settings.sortDimension(), -1);
    EXPECT_TRUE(manager.setRainfallDimensionByName("built"));
    EXPECT_EQ(manager.rainfallDimension(), 2);
    EXPECT_FALSE(manager.setRainfallDimensionByName("none"));
    EXPECT_EQ(manager.rainfallDimension(), -1);
    EXPECT_TRUE(manager.setFocusDimensionByName("length"));
    EXPECT_EQ(manager.focusDimension(), 0);
    EXPECT_FALSE(manager.setFocusDimensionByName(""));
    EXPECT_EQ(manager.focusDimension(), -1);

    // The x setter fails while y is unset; once y is "kind", an unknown x name still succeeds and
    // leaves x at -1, after which the y setter fails.
    EXPECT_FALSE(manager.setXDimensionByName("length")); // y was not set
    EXPECT_TRUE(manager.setYDimensionByName("kind"));
    EXPECT_TRUE(manager.setXDimensionByName("none"));
    EXPECT_EQ(settings.xDimension(), -1);
    EXPECT_FALSE(manager.setYDimensionByName("kind"));

    // reset clears the rainfall dimension and the mask value as well.
    manager.reset();
    EXPECT_EQ(manager.rainfallDimension(), -1);
    EXPECT_EQ(settings.maskValue(), "");
}

TEST_F(SelectionsTest, LabelModesGlyphStylesSamplingAndSimilarityKind) {
    ASSERT_TRUE(openFour());
    manager.setLabelMode(LabelMode::Selected);
    // Selected labelling filters by the dimension selection, Listed by the label map; the filter
    // is a pointer to the manager's own map.
    EXPECT_EQ(manager.labelFilter(), &manager.dimensionSelection());
    manager.setLabelMode(LabelMode::Listed);
    EXPECT_EQ(manager.labelFilter(), &manager.labelMap());
    for (LabelMode mode : {LabelMode::All, LabelMode::Hidden}) {
        // Selected comes first each time so that All and Hidden are seen to clear a filter that
        // was set, not just leave none.
        manager.setLabelMode(LabelMode::Selected);
        manager.setLabelMode(mode);
        EXPECT_EQ(manager.labelFilter(), nullptr);
    }

    QuerySettings& settings = *manager.querySettings();
    struct Style {
        VarGlyphStyle style;
        int layoutMode; // as left by the style after the positioned one
    } styles[] = {{VarGlyphStyle::PixelVertical, QuerySettings::NoLayout},
                  {VarGlyphStyle::Scatterplot, QuerySettings::PositionLayout},
                  {VarGlyphStyle::Histogram, QuerySettings::PositionLayout}};
    for (const Style& s : styles) {
        // Each style is entered from Scatterplot, so the layout mode checked is the one left by
        // leaving a positioned style.
        manager.setGlyphStyle(VarGlyphStyle::Scatterplot);
        manager.setGlyphStyle(s.style);
        settings.setPositionDimension(0); // the mode counts only with its dimension
        EXPECT_EQ(settings.layoutMode(), s.layoutMode) << static_cast<int>(s.style);
        EXPECT_EQ(manager.varView().glyphStyle(), s.style);
    }

    manager.setSampling(true);
    EXPECT_TRUE(settings.samplingOn());
    manager.setSampling(false);
    EXPECT_FALSE(settings.samplingOn());
    EXPECT_FALSE(manager.cooccurrenceSimilarity());
    manager.setCooccurrenceSimilarity(true);
    EXPECT_TRUE(manager.cooccurrenceSimilarity());

    // Sampling and the similarity kind are settings; the label filter, unlike them, goes with the
    // dataset.
    manager.reset(); // the label filter goes with the dataset
    EXPECT_EQ(manager.labelFilter(), nullptr);

    // A positioned style kept into the next dataset positions its glyphs there too.
    manager.setGlyphStyle(VarGlyphStyle::Scatterplot);
    ASSERT_TRUE(openFour());
    manager.querySettings()->setPositionDimension(0);
    EXPECT_EQ(manager.varView().glyphStyle(), VarGlyphStyle::Scatterplot);
    EXPECT_EQ(manager.querySettings()->layoutMode(), QuerySettings::PositionLayout);
}

TEST(QuerySettingsScopeTest, PutsTheQuerySettingsBack) {
    // A fresh QuerySettings is not ascending, which the check after the scope relies on.
    QuerySettings settings;
    settings.setSamplingEnabled(true);
    settings.setSortDimension(3);
    {
        QuerySettingsScope scope(settings);
        // allItems switches sampling off but leaves the sort dimension.
        scope.allItems();
        EXPECT_FALSE(settings.samplingOn());
        EXPECT_EQ(settings.sortDimension(), 3);
        // allItemsInIdOrder also drops the sort dimension and sorts ascending.
        scope.allItemsInIdOrder();
        EXPECT_EQ(settings.sortDimension(), -1);
        EXPECT_TRUE(settings.ascending());
    }
    // Leaving the scope brings back sampling, sort dimension 3 and descending order.
    EXPECT_TRUE(settings.samplingOn());
    EXPECT_EQ(settings.sortDimension(), 3);
    EXPECT_FALSE(settings.ascending());
}

TEST_F(SelectionsTest, SortDimensionGoesToTheSettings) {
    openSixValues();
    manager.setSortDimension(0);
    EXPECT_EQ(manager.querySettings()->sortDimension(), 0);
    // reset returns the sort dimension to -1.
    manager.reset();
    EXPECT_EQ(manager.querySettings()->sortDimension(), -1);
}

} // namespace
