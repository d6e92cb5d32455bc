/*
 * Checks that the two similarity tables write .cov files equal byte for byte to stored golden
 * files, that DistanceMatrixFile reads those files back with the same values, and how write
 * behaves when it replaces a file or fails. SetUp adds the shared fixture rows to both tables and
 * finishes them, and every test writes only after that. Each test gets a fresh TempFolder, so
 * folder.names() lists exactly the files a write left behind.
 */
#include "SimilarityFixtures.h"
#include "support/TempFolder.h"

#include "basic/CooccurrenceSimilarity.h"
#include "basic/HistogramSimilarity.h"
#include "layout/DistanceMatrixFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <set>

namespace {

// Reads a golden file as raw bytes, so line ends are compared unchanged. A file that cannot be
// opened yields an empty string, and the comparison then fails.
std::string Golden(const std::string& name) {
    std::ifstream in(std::string(NURK_SOURCE_DIR) + "/tests/basic/golden/" + name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A numeric format with a decimal comma and grouped thousands.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups digits in threes. A writer that followed the global locale would print 1234.5 as
    // 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

class CovFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AddRows(cooccurrence, kPresenceRows));
        ASSERT_TRUE(cooccurrence.finish());
        ASSERT_TRUE(AddRows(histogram, kDifferenceRows));
        ASSERT_TRUE(histogram.finish());
    }

    TempFolder folder;
    // Holds 5 items, which is the count the read-back test expects from the file.
    CooccurrenceSimilarity cooccurrence{5};
    HistogramSimilarity histogram{3, 20};
};

TEST_F(CovFile, MatchesTheHandDerivedFiles) {
    // Numbers go out in the "C" locale whatever the process's locale.
    const std::locale saved =
        std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    // Both writes run while the comma locale is global. The old locale is restored before any
    // assertion can return early, so a failed write cannot leave later tests in the comma locale.
    const bool written = cooccurrence.write(folder.path("presence.cov")) &&
                         histogram.write(folder.path("differences.cov"));
    std::locale::global(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(folder.read("presence.cov"), Golden("cooccurrence.cov"));
    EXPECT_EQ(folder.read("differences.cov"), Golden("histogram.cov"));
    // Only the two named files remain, so no temporary or partial file is left beside them.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"differences.cov", "presence.cov"}));
}

TEST_F(CovFile, ReadsBackThroughTheTreeBuildersReader) {
    ASSERT_TRUE(cooccurrence.write(folder.path("presence.cov")));
    DistanceMatrixFile file(folder.path("presence.cov"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.count(), 5);
    std::vector<std::vector<double>> copy;
    cooccurrence.copyTo(copy);
    // Every cell is compared, the diagonal included. The 1e-6 tolerance lets the number read from
    // the file differ slightly from the double in memory.
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j)
            EXPECT_NEAR(file.at(i, j), copy[i][j], 1e-6) << i << "," << j;
    }
}

TEST_F(CovFile, ReplacesAnOlderFileWhole) {
    // The old text is longer than the new file. A write that did not truncate would leave the old
    // tail after the new text.
    folder.write("data.cov", "an older, longer file that must not shine through\n");
    ASSERT_TRUE(histogram.write(folder.path("data.cov")));
    EXPECT_EQ(folder.read("data.cov"), Golden("histogram.cov"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"data.cov"}));
}

TEST_F(CovFile, ReportsAFileThatWasNotMade) {
    // The folder "missing" does not exist, so nothing can be created inside it.
    EXPECT_FALSE(cooccurrence.write(folder.path("missing/data.cov")));
    // A folder in the way of the name: the file cannot take its place.
    std::filesystem::create_directory(folder.path("taken.cov"));
    EXPECT_FALSE(cooccurrence.write(folder.path("taken.cov")));
    // The failed write leaves the directory standing.
    EXPECT_TRUE(std::filesystem::is_directory(folder.path("taken.cov")));

    // A table that was given no rows and never finished refuses to write and creates no file.
    CooccurrenceSimilarity empty;
    EXPECT_FALSE(empty.write(folder.path("empty.cov")));
    // Only the directory the test made is present, so none of the three failed writes left a file.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"taken.cov"}));
}

TEST_F(CovFile, WithoutRowsEveryDistanceIsOne) {
    HistogramSimilarity table(2, 20);
    ASSERT_TRUE(table.finish());
    ASSERT_TRUE(table.write(folder.path("data.cov")));
    // The header line comes first, then rows that shrink by one value each. Every distance is
    // written as 1 followed by a blank.
    EXPECT_EQ(folder.read("data.cov"), "2 0\n1 1 \n1 \n");
}

} // namespace
