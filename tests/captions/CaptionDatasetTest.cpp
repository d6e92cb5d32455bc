/*
 * Tests TermFrequencyTable::buildCaptionDataset. It turns the caption files of one month's folder,
 * together with the term totals in totalFreq.log, into an .okc dataset named after that folder.
 * Each dated caption file becomes an item named after it with .mpg. The item gets a date dimension
 * and one 0/1 dimension for each term, telling whether the term occurs. The tests compare the
 * written text, open it again with OpenedDataset, and check name clashes and empty input. They
 * also check that a bad log or a missing caption file fails without touching an existing dataset,
 * and that a folder with no name is refused.
 */
#include "CaptionFixture.h"

#include "basic/DateDimension.h"
#include "captions/CaptionFiles.h"
#include "captions/TermFrequencyTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using Names = std::vector<std::string>;

// The caption output folder with the folder of one month's caption files in it.
class CaptionDatasetTest : public testing::Test {
protected:
    // The month folder is made before any test writes captions into it.
    CaptionDatasetTest() { std::filesystem::create_directories(out.path("Multichannel/Jan2006")); }

    void caption(const std::string& name, const std::string& text) {
        out.write("Multichannel/Jan2006/" + name, text);
    }
    // build takes the names as given, so a test can list a file that does not exist. buildListed
    // takes them from ListCaptionFiles instead.
    CaptionDatasetResult build(const Names& names) {
        return table.buildCaptionDataset(captions, names);
    }
    CaptionDatasetResult buildListed() {
        Names names;
        std::string error;
        EXPECT_TRUE(ListCaptionFiles(captions, names, error)) << error;
        return build(names);
    }

    TempFolder out;
    TermFrequencyTable table{out.path("")};
    std::string captions = out.path("Multichannel/Jan2006");
};

TEST_F(CaptionDatasetTest, WritesADatasetOfDatedTermPresenceThatTheModelOpens) {
    // The first line is the entry count, and each further line reads type, count, term. A term may
    // hold spaces and may follow a tab, and CRLF line ends are read. The dimensions below follow
    // the log's order.
    out.write("totalFreq.log", "5\r\n"
                               "2 9 NASA\r\n"
                               "1 7\twhite house\r\n"
                               "3 5 JOHN:\r\n"
                               "1 4 (applause)\r\n"
                               "1 2 rain\r\n");
    caption("2006-01-15_ch18-30.cc", "JOHN: nasa said\r\nthe White House\r\n");
    caption("2006-01-16_ch07-00.cc", "(APPLAUSE)\nrainy day\n");
    // An empty caption gives an item of all zeros. The space in its name becomes an underscore in
    // the item name.
    caption("2006-03-04 late.cc", "");
    // Without a leading date, notes.cc is left out, so itemCount is 3 and the name is reported in
    // undatedNames.
    caption("notes.cc", "nasa");

    // Matching ignores case and finds a term inside longer words: "rainy" sets rain and
    // "(APPLAUSE)" sets (applause).
    const CaptionDatasetResult result = buildListed();
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_EQ(result.datasetPath, out.path("Jan2006.okc"));
    EXPECT_EQ(result.itemCount, 3);
    EXPECT_EQ(result.undatedNames, Names{"notes.cc"});
    // Dimension names are single tokens that the description reader takes as they are: a
    // colon after N, T or B would make a kind marker and a "(" would cut the name.
    EXPECT_EQ(out.read("Jan2006.okc"), "6 3 VideoName\n"
                                       "T: DataTime\n"
                                       "NASA\n"
                                       "white_house\n"
                                       "JOHN_\n"
                                       "_applause)\n"
                                       "rain\n"
                                       "*\n"
                                       "0 1 2\n0 1 2\n0 1 2\n0 1 2\n0 1 2\n"
                                       "2006-01-15_ch18-30.mpg 01/15/2006 1 1 1 0 0 \n"
                                       "2006-01-16_ch07-00.mpg 01/16/2006 0 0 0 1 1 \n"
                                       "2006-03-04_late.mpg 03/04/2006 0 0 0 0 0 \n");

    // value takes the item first and the dimension second.
    OpenedDataset dataset(result.datasetPath);
    ASSERT_TRUE(dataset.opened);
    ASSERT_EQ(dataset.dims.count(), 6);
    EXPECT_EQ(dataset.dims.at(0)->type(), Dimension::DateType);
    EXPECT_EQ(dataset.dims.at(0)->name(), "DataTime");
    EXPECT_EQ(dataset.dims.at(3)->type(), Dimension::NumericType);
    EXPECT_EQ(dataset.dims.at(4)->name(), "_applause)");
    EXPECT_EQ(dataset.source.itemName(2), "2006-03-04_late.mpg");
    EXPECT_EQ(dataset.value(0, 1), 1.0);
    EXPECT_EQ(dataset.value(1, 1), 0.0);
    EXPECT_EQ(dataset.value(1, 5), 1.0);
    // The dates read back as the days they name: 15 January to 4 March is 48 days.
    EXPECT_EQ(dataset.value(0, 0), 0.0);
    // The second item is one day after the first, over a 48-day span, so the date dimension maps
    // it to 1/48.
    EXPECT_DOUBLE_EQ(dataset.value(1, 0), 1.0 / 48);
    EXPECT_EQ(dataset.value(2, 0), 1.0);
}

TEST_F(CaptionDatasetTest, TotalsFromLogsMakeTheDimensionsOfTheDataset) {
    // readFreqLog skips the header line, and writeTotal makes the totalFreq.log that the build
    // reads.
    out.write("a.freq.log", "header\n1 1000000 weather\n1 3 Sports News\n");
    std::string error;
    ASSERT_TRUE(table.readFreqLog(out.path("a.freq.log"), error)) << error;
    ASSERT_TRUE(table.writeTotal(error)) << error;
    caption("2006-01-15_ch18-30.cc", "sports news at eleven");

    const CaptionDatasetResult result = buildListed();
    ASSERT_TRUE(result.written) << result.error;
    OpenedDataset dataset(result.datasetPath);
    ASSERT_TRUE(dataset.opened);
    ASSERT_EQ(dataset.dims.count(), 3);
    EXPECT_EQ(dataset.dims.at(1)->name(), "weather");
    EXPECT_EQ(dataset.dims.at(2)->name(), "Sports_News");
    EXPECT_EQ(dataset.value(0, 1), 0.0);
    EXPECT_EQ(dataset.value(0, 2), 1.0);
}

// Terms whose names would coincide get a suffix, so that a lookup by name finds each.
TEST_F(CaptionDatasetTest, TermsThatNameAlikeGetNamesOfTheirOwn) {
    // A space, a colon and "(" all become "_", so the first three terms clash. The later ones get
    // _2 and _3 in log order. The term DataTime clashes with the date dimension and becomes
    // DataTime_2.
    out.write("totalFreq.log", "4\n1 9 white house\n1 8 white_house\n1 7 white(house\n"
                               "1 6 DataTime\n");
    caption("2006-01-15_ch18-30.cc", "white_house");
    const CaptionDatasetResult result = buildListed();
    ASSERT_TRUE(result.written) << result.error;
    OpenedDataset dataset(result.datasetPath);
    ASSERT_TRUE(dataset.opened);
    std::vector<std::string> names;
    for (int i = 0; i < dataset.dims.count(); ++i)
        names.push_back(dataset.dims.at(i)->name());
    EXPECT_EQ(names,
              (Names{"DataTime", "white_house", "white_house_2", "white_house_3", "DataTime_2"}));
    // findByName must return the third dimension, not the first white_house.
    EXPECT_EQ(dataset.dims.findByName("white_house_2"), dataset.dims.at(2));
}

TEST_F(CaptionDatasetTest, NoTermsAndNoCaptionsStillMakeADataset) {
    out.write("totalFreq.log", "0\n");
    const CaptionDatasetResult result = buildListed();
    ASSERT_TRUE(result.written) << result.error;
    // With no terms the header counts only the date dimension and no items.
    EXPECT_EQ(out.read("Jan2006.okc"), "1 0 VideoName\nT: DataTime\n*\n");
    EXPECT_TRUE(OpenedDataset(result.datasetPath).opened);
}

TEST_F(CaptionDatasetTest, BadInputWritesNothingAndKeepsTheOldDataset) {
    const std::string good = "1\n1 1 news\n";
    const struct {
        const char* total; // null: no total log
        Names names;
        std::string error;
    } cases[] = {
        {nullptr,
         {},
         "There is no total frequency log " + out.path("totalFreq.log") +
             " yet: open the frequency logs first"},
        {"", {}, "totalFreq.log, line 1: not an entry count"},
        {"abc\n1 1 news\n", {}, "totalFreq.log, line 1: not an entry count"},
        {"-1\n", {}, "totalFreq.log, line 1: not an entry count"},
        {"3\n1 1 a\n1 1 b\n", {}, "totalFreq.log ends after 2 of its 3 entries"},
        {"1\n1 1.23457e+06 news\n", {}, "totalFreq.log, line 2: not \"type count term\""},
        {good.c_str(),
         {"2006-01-15_ch18-30.cc", "2006-01-16_gone.cc"},
         "Cannot open " + captions + "/2006-01-16_gone.cc"},
    };
    caption("2006-01-15_ch18-30.cc", "news");
    for (const auto& c : cases) {
        // The log is removed each round, so that the case with a null total really has none.
        std::filesystem::remove(out.path("totalFreq.log"));
        if (c.total)
            out.write("totalFreq.log", c.total);
        out.write("Jan2006.okc", "old dataset");
        const std::set<std::string> before = out.names();

        const CaptionDatasetResult result = build(c.names);
        EXPECT_FALSE(result.written) << c.error;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_EQ(out.read("Jan2006.okc"), "old dataset") << c.error;
        // An unchanged list of names also shows that no temporary file was left behind.
        EXPECT_EQ(out.names(), before) << c.error;
    }
}

TEST_F(CaptionDatasetTest, AFolderWithoutANameIsRefused) {
    out.write("totalFreq.log", "0\n");
    // "/" has no last folder name to name the dataset after.
    const CaptionDatasetResult result = table.buildCaptionDataset("/", {});
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.error, "No folder name to name the dataset after: /");
}

} // namespace
