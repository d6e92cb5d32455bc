/*
 * Tests FileDataSource through OkcDataset, which loads an OKC text. The text holds a header of
 * counts with an optional image folder, dimension descriptions, one range or category line each,
 * then one line per item, which starts with a name when the header has a folder field. The tests
 * cover the loaded table, normalized values of each kind, ranges learnt while loading, item and
 * column iterators with their sort order, positions and masks, and the reasons given when a file
 * is refused. ReadingFile puts the file name in front of the reasons a FailureCollector receives.
 */
#include "OkcFixture.h"

#include "basic/DateDimension.h"
#include "basic/FailureReasons.h"
#include "basic/ItemBlock.h"
#include "basic/ItemRecord.h"
#include "basic/NominalDimension.h"
#include "basic/QuerySettings.h"
#include "basic/ReadFailure.h"

#include <gtest/gtest.h>

namespace {

// Holds one dimension of each kind and three rows. The third header field makes every row start
// with a name.
const char* const kMixed = "4 3 images\\\n"
                           "N: color T: day B: flag price\n"
                           "red (0) green (1) \n"
                           "01/01/2001 11/02/2001 5\n"
                           "0 1 2\n"
                           "0 100 4\n"
                           "first red 01/01/2001 1 25\n"
                           "second green 03/03/2001 0 100\n"
                           "third blue 11/02/2001 0.9 -3\n";

} // namespace

TEST(FileDataSource, LoadsEveryKindOfColumn) {
    OkcDataset data(kMixed);
    ASSERT_TRUE(data.loaded);
    EXPECT_EQ(data.source.table()->rowCount(), 3);
    // 3 rows of 4 dimensions give 12 cells.
    EXPECT_EQ(data.source.table()->cellCount(), 12);

    // 03/03/2001 is day 61 of 305, which is 0.2. Flag 0.9 is above 0.5, so it gives 1. Price 25 of
    // 0..100 is 0.25, and -3 clamps to 0.
    EXPECT_DOUBLE_EQ(data.normalized(1, 1), 0.2);
    EXPECT_EQ(data.normalized(2, 2), 1.0);
    EXPECT_EQ(data.normalized(0, 3), 0.25);
    EXPECT_EQ(data.normalized(2, 3), 0.0);
    // "blue" is no category of the range line: it joins with the next code.
    auto* color = static_cast<NominalDimension*>(data.dims.at(0));
    // With blue at code 2 the codes run from 0 to 2, so green's code 1 normalizes to 0.5.
    EXPECT_EQ(color->parse("blue"), 2.0);
    EXPECT_EQ(data.normalized(1, 0), 0.5);

    EXPECT_EQ(data.source.itemName(0), "first");
    EXPECT_EQ(data.source.itemName(2), "third");
    // Rows outside the table give an empty name.
    EXPECT_EQ(data.source.itemName(3), "");
    EXPECT_EQ(data.source.itemName(-1), "");
}

TEST(FileDataSource, CountsTheItemsOfEachCategoryFewestFirstAsTheDatabaseDoes) {
    // Categories a, b and c are given. The rows read b, a, b, d, d, so d is added while loading.
    OkcDataset data("1 5\nN: kind\na (0) b (1) c (2)\nb\na\nb\nd\nd\n");
    ASSERT_TRUE(data.loaded);
    std::vector<std::string> values;
    std::vector<int> counts;
    data.dims.at(0)->valueCounts(values, counts);
    // "c" holds no item; "d" joined while loading; equal counts keep the category order.
    EXPECT_EQ(values, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2}));
}

TEST(FileDataSource, GivesRecordsTheirRowIndexAndName) {
    OkcDataset data(kMixed);
    ASSERT_TRUE(data.loaded);
    auto items = data.source.createItemIterator(&data.dims, nullptr, false, false, 0, false, false);
    std::vector<std::pair<int, std::string>> seen;
    while (auto* record = items->next())
        seen.emplace_back(record->itemId(), record->name());
    EXPECT_TRUE(items->isDone());
    EXPECT_EQ(items->next(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{
                        {0, "first"}, {1, "second"}, {2, "third"}}));

    auto bins = data.source.createItemIterator(&data.dims, nullptr, false, false, 1, false, false);
    auto* record = bins->next();
    // The first row's price 25 normalizes to 0.25, which lies on the boundary between bins 0 and 1
    // of four, so it goes to bin 1.
    EXPECT_EQ(record->binIndex(3), 1);

    // Without a folder field the rows have no names.
    OkcDataset plain("1 2\nx\n0 1 5\n0.5\n1\n");
    ASSERT_TRUE(plain.loaded);
    auto unnamed =
        plain.source.createItemIterator(&plain.dims, nullptr, false, false, 0, true, true);
    unnamed->next();
    record = unnamed->next();
    EXPECT_EQ(record->itemId(), 1);
    EXPECT_EQ(record->name(), "");
    EXPECT_EQ(plain.source.itemName(0), "");
}

TEST(FileDataSource, ThreeColumnRecordsHoldTheSameValuesAsOneColumnRecords) {
    OkcDataset data(kMixed);
    ASSERT_TRUE(data.loaded);
    auto narrow = data.source.createItemIterator(&data.dims, nullptr, false, false, 0, 0, 0);
    // The two iterators differ only in their third argument. Every kind must give the same value
    // through both.
    auto wide = data.source.createItemIterator(&data.dims, nullptr, true, false, 0, 0, 0);
    for (int row = 0; row < 3; ++row) {
        auto* one = narrow->next();
        auto* three = wide->next();
        ASSERT_TRUE(one && three);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(three->value(0, 0, i), one->value(0, 0, i))
                << "row " << row << " kind " << data.dims.at(i)->type();
    }
}

TEST(FileDataSource, LearnsOpenRangesWhileLoading) {
    // Every range is "*", so all three are learnt from the rows.
    OkcDataset data("3 3\n"
                    "speed N: kind T: when\n"
                    "*\n"
                    "*\n"
                    "*\n"
                    "40 car 06/15/2021\n"
                    "-10 bike 02/01/2021\n"
                    "90 car 12/24/2021\n");
    ASSERT_TRUE(data.loaded);
    Dimension* speed = data.dims.at(0);
    EXPECT_EQ(speed->min(), -10);
    EXPECT_EQ(speed->max(), 90);
    EXPECT_EQ(speed->minText(), "-10");
    EXPECT_EQ(speed->maxLabel(), "90");
    // Speed 40 in -10..90 gives 50/100, which is 0.5.
    EXPECT_DOUBLE_EQ(data.normalized(0, 0), 0.5);
    // The earliest date, 02/01/2021, normalizes to 0, and the latest, 12/24/2021, to 1.
    EXPECT_EQ(data.normalized(1, 2), 0.0);
    EXPECT_EQ(data.normalized(2, 2), 1.0);
    // The two categories learnt, car and bike, give 2 bins.
    EXPECT_EQ(data.dims.at(1)->binCount(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(data.dims.at(i)->rangeUnknown()) << i;
}

TEST(FileDataSource, RejectsTruncatedAndMalformedFiles) {
    const char* const cases[] = {
        "2 3\na b\n0 1 5\n0 1 5\n1 2\n3 4\n5\n",        // the last row is short
        "2 3\na b\n0 1 5\n0 1 5\n1 2\n",                // rows missing
        "2 2\na b\n0 1 5\n0 1 5\n1 2\n3 four\n",        // a non-number
        "2 2\na b\n0 1 5\n0 1 5\n1 2\n3 4x\n",          // trailing garbage
        "2 2\na b\n0 1 5\n0 1 5\n1 2\n3 +-4\n",         // a sign after a plus
        "2 2 img\na b\n0 1 5\n0 1 5\nname1 1 2\n3 4\n", // a row without its name
        "2 2000000000\na b\n0 1 5\n0 1 5\n1 2\n",       // more cells than an int counts
        "2 100000000\na b\n0 1 5\n0 1 5\n1 2\n",        // more rows than the file holds
        "2 2\na b\n0 1 5\n0 1 5\n1\n2\n3 4\n",          // a row broken across lines
        "2 2\na b\n0 1 5\n0 1 5\n1 2 3\n4 5\n",         // a value too many
    };
    for (const char* text : cases) {
        OkcDataset data(text);
        // The dimensions still read, but no table is kept, and an iterator over the refused source
        // is done at once.
        EXPECT_TRUE(data.dimensionsRead) << text;
        EXPECT_FALSE(data.loaded) << text;
        EXPECT_EQ(data.source.table(), nullptr) << text;
        auto items = data.source.createItemIterator(&data.dims, nullptr, false, false, 0, 0, 0);
        EXPECT_TRUE(items->isDone());
    }
}

// Every rejection names the file and the line and says what was expected there.
TEST(FileDataSource, ARejectedFileSaysWhichLineAndWhy) {
    // Line numbers point where reading stopped, and blank lines are counted. A comma in a line
    // that also holds blanks gets an extra hint.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "line 1: the file is empty: no header \"dimensions items [image folder]\""},
        {"0 2\n", "line 1: the header gives no dimension count (a number above 0)"},
        {"x 2\n", "line 1: the dimension count \"x\" is not a whole number"},
        {"1 0x10\na\n0 1 3\n1\n", "line 1: the item count \"0x10\" is not a whole number"},
        {"1 2.5\na\n0 1 3\n1\n", "line 1: the item count \"2.5\" is not a whole number"},
        {"2 1\na\n", "line 2: the file ends after 1 of 2 dimension names"},
        {"2 1\na N:", "line 2: the file ends after 1 of 2 dimension names"},
        {"1 1\na\n\n", "line 3: the file ends before a range line"},
        {"1 1\nN: a\n", "line 2: the file ends before a category line"},
        {"2 1\na\nb\n0 1 3\n\n0 1\n5 6\n",
         "line 6: \"0 1\" is not a range line \"minimum maximum bins\""},
        {"1 1\na\n0 1 200000\n5\n", "line 3: the bin count 200000 is more than 100000"},
        {"1 -5\na\n0 1 3\n", "line 1: the item count -5 is negative"},
        {"1 100\na\n0 1 3\n1\n", "line 4: the file ends after 1 of 100 items"},
        {"2 2\na\nb\n0 1 3\n0 1 3\n1 2\n3 x\n", "line 7: \"x\" is not a number (b)"},
        // Missing values are refused as empty ones are, whatever their spelling.
        {"2 2\na\nb\n0 1 3\n0 1 3\n1 2\nnan 4\n", "line 7: \"nan\" is not a finite number (a)"},
        {"1 2\na\n*\n-inf\n2\n", "line 4: \"-inf\" is not a finite number (a)"},
        {"1 2\na\n*\n1\n1e999\n", "line 5: \"1e999\" lies beyond the range of numbers (a)"},
        {"1 3\na\n0 1 3\n1\n2\n   ", "line 6: the file ends after 2 of 3 items"},
        {"2 3 pics\na\nb\n0 1 3\n0 1 3\np 1 2\nq 3 4\nrr 5\n",
         "line 8: the item line holds 2 values instead of 3 (a name and 2 values)"},
        {"2 2\na\nb\n0 1 3\n0 1 3\n1 2 3\n4 5\n",
         "line 6: the item line holds 3 values instead of 2"},
        {"2 1\na\nb\n0 1 3\n0 1 3\n1,5 2\n",
         "line 6: \"1,5\" is not a number (a): a line that holds blanks separates its values by "
         "blanks only, not by commas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FailureCollector why;
        {
            ReadingFile reading("bad.okc");
            OkcDataset data(c.text);
            EXPECT_FALSE(data.loaded);
        }
        // The check runs after the reading scope has closed, so anything reported as the reader
        // and the dataset end is included.
        EXPECT_EQ(why.text(), std::string("bad.okc: ") + c.reason);
    }
}

TEST(FileDataSource, SkipsAByteOrderMarkBeforeTheHeader) {
    // The three bytes in front of the header are skipped, so the header reads as "2 1".
    OkcDataset data("\xEF\xBB\xBF"
                    "2 1\na\nb\n0 1 3\n0 1 3\n0.5 1\n");
    ASSERT_TRUE(data.loaded);
    EXPECT_EQ(data.dims.count(), 2);
    EXPECT_EQ(data.normalized(0, 0), 0.5);
}

TEST(FileDataSource, ReadsFilesWithWindowsLineEnds) {
    // Each \r before \n is dropped, so names, categories and values read as they would without it.
    OkcDataset data("2 2 pics\r\nN: kind\r\nsize\r\na (0) b (1)\r\n0 10 5\r\n"
                    "one a 5\r\ntwo b 10\r\n");
    ASSERT_TRUE(data.loaded);
    auto* kind = static_cast<NominalDimension*>(data.dims.at(0));
    EXPECT_EQ(kind->categoryCount(), 2);
    EXPECT_EQ(data.dims.at(1)->maxText(), "10");
    // Size 10 in 0..10 normalizes to 1.
    EXPECT_EQ(data.normalized(1, 1), 1.0);
    EXPECT_EQ(data.source.itemName(1), "two");
}

// The header's item count is what is read: rows after them are told of, in one line that
// names the first of them, and the file opens with the items counted.
TEST(FileDataSource, RowsBeyondTheHeadersCountAreToldOfAndNotRead) {
    // Blank lines among the surplus rows are not counted as rows. Lines holding only blanks or \r
    // after the items give no message at all.
    const struct {
        const char* text;
        int items;
        const char* told;
    } cases[] = {
        {"1 2\na\n0 9 3\n1\n2\n3\n\n4\n", 2,
         "bad.okc: line 6: 2 rows after the 2 items that the header counts are not read"},
        {"1 1\na\n0 9 3\n1\n2\n", 1,
         "bad.okc: line 5: 1 row after the 1 item that the header counts is not read"},
        {"1 0\na\n0 9 3\n1\n", 0,
         "bad.okc: line 4: 1 row after the 0 items that the header counts is not read"},
        {"1 2\na\n0 9 3\n1\n2\n\n  \r\n", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FailureCollector why;
        {
            ReadingFile reading("bad.okc");
            OkcDataset data(c.text);
            ASSERT_TRUE(data.loaded);
            EXPECT_EQ(data.source.table()->rowCount(), c.items);
        }
        EXPECT_EQ(why.text(), c.told);
    }
}

TEST(FileDataSource, AnEmptyDatasetYieldsNothing) {
    OkcDataset data("1 0\nx\n0 1 5\n");
    ASSERT_TRUE(data.loaded);
    auto items = data.source.createItemIterator(&data.dims, nullptr, false, false, 0, false, false);
    EXPECT_TRUE(items->isDone());
    EXPECT_EQ(items->next(), nullptr);
    // A zero item count loads an empty table, and its row(0) is null.
    EXPECT_EQ(data.source.table()->row(0), nullptr);
}

TEST(FileColumnIterator, YieldsOneBlockPerDimensionWithSharedPositionsAndMasks) {
    OkcDataset data(kMixed);
    ASSERT_TRUE(data.loaded);
    QuerySettings settings;
    // Mode 2 takes x from price (dimension 3) and y from flag (dimension 2), so row 0's x is 0.25
    // and row 1's y is 0. The mask on color gives 0 to the green row and 1 to the others.
    settings.setLayoutMode(2);
    settings.setXDimension(3);
    settings.setYDimension(2);
    settings.setMaskDimension(0);
    settings.setMaskValue("green");

    DimensionSet three;
    // The set holds dimensions 3, 1 and 2, and the blocks come in that order.
    for (int i : {3, 1, 2})
        three.add(data.dims.at(i));
    auto columns = data.source.createColumnIterator(&three, &settings);
    std::vector<int> ids;
    const float* x = nullptr;
    while (auto* block = columns->next()) {
        ids.push_back(block->dimensionId());
        ASSERT_EQ(block->count(), 3);
        EXPECT_EQ(block->positionMode(), 2);
        if (!x)
            x = block->x();
        // Every block points at the same x array rather than a copy of its own.
        EXPECT_EQ(block->x(), x);
        EXPECT_FLOAT_EQ(block->x()[0], 0.25f);
        EXPECT_FLOAT_EQ(block->y()[1], 0.0f);
        EXPECT_TRUE(block->highlighted());
        EXPECT_EQ(std::vector<float>(block->highlight(), block->highlight() + 3),
                  (std::vector<float>{1, 0, 1}));
        EXPECT_EQ(std::vector<int>(block->itemIds(), block->itemIds() + 3),
                  (std::vector<int>{0, 1, 2}));
        if (block->dimensionId() == 3) {
            // Row 1's price is 100, which normalizes to 1.
            EXPECT_FLOAT_EQ(block->values()[1], 1.0f);
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(columns->isDone());
    EXPECT_EQ(columns->next(), nullptr);
}

TEST(FileColumnIterator, SettingsNamingAbsentDimensionsGiveNoPositionsOrMasks) {
    OkcDataset data(kMixed);
    ASSERT_TRUE(data.loaded);
    QuerySettings settings;
    settings.setLayoutMode(1);
    // Position dimension 17 and mask dimension 9 are not in the set, so blocks carry no positions
    // and no highlight.
    settings.setPositionDimension(17);
    settings.setMaskDimension(9);
    settings.setMaskValue("red");
    auto columns = data.source.createColumnIterator(&data.dims, &settings);
    auto* block = columns->next();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->positionMode(), 0);
    EXPECT_EQ(block->positions(), nullptr);
    EXPECT_FALSE(block->highlighted());
    EXPECT_EQ(block->highlight(), nullptr);

    FileDataSource unloaded;
    // A source that was never loaded gives an iterator that is done at once.
    EXPECT_TRUE(unloaded.createColumnIterator(&data.dims, &settings)->isDone());
}

TEST(FileColumnIterator, RowsComeInTheSortOrderOfTheSettings) {
    OkcDataset data(kMixed);
    ASSERT_TRUE(data.loaded);
    // The prices are 25, 100 and -3, so ascending order is rows 2, 0, 1. The flags normalize to 1,
    // 0, 1, and the tied rows 0 and 2 keep their row order.
    struct Case {
        int sortDimension;
        bool ascending;
        std::vector<int> rows;
    } cases[] = {
        {3, true, {2, 0, 1}},   {3, false, {1, 0, 2}}, // by price
        {2, false, {0, 2, 1}},  {2, true, {1, 0, 2}},  // equal flags keep their row order
        {-1, false, {0, 1, 2}}, {17, true, {0, 1, 2}}, // no sort dimension: row order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sortDimension << (c.ascending ? " up" : " down"));
        QuerySettings settings;
        settings.setSortDimension(c.sortDimension);
        settings.setAscending(c.ascending);
        settings.setLayoutMode(1);
        // Positions always come from the price, so each block's positions follow the same sorted
        // rows as its values.
        settings.setPositionDimension(3);
        auto columns = data.source.createColumnIterator(&data.dims, &settings);
        while (auto* block = columns->next()) {
            ASSERT_EQ(block->count(), 3);
            EXPECT_EQ(std::vector<int>(block->itemIds(), block->itemIds() + 3), c.rows);
            for (int i = 0; i < 3; ++i) {
                EXPECT_FLOAT_EQ(block->values()[i],
                                data.normalized(c.rows[i], block->dimensionId()));
                EXPECT_FLOAT_EQ(block->positions()[i], data.normalized(c.rows[i], 3));
            }
        }
        // The fourth argument switches between the settings' order and row order. Either way, each
        // record's name and values must belong to its own row.
        for (bool sorted : {true, false}) {
            auto items = data.source.createItemIterator(&data.dims, &settings, false, sorted, 0,
                                                        true, false);
            std::vector<int> ids;
            while (auto* record = items->next()) {
                ids.push_back(record->itemId());
                EXPECT_EQ(record->name(), data.source.itemName(record->itemId()));
                EXPECT_DOUBLE_EQ(record->value(0, 0, 3), data.normalized(record->itemId(), 3));
            }
            EXPECT_EQ(ids, sorted ? c.rows : (std::vector<int>{0, 1, 2})) << sorted;
        }
    }
}
