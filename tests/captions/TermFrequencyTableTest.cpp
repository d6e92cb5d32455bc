/*
 * Tests how TermFrequencyTable reads frequency logs and writes totalFreq.log. A log's first line
 * is skipped as a header, and each further line holds a type, a count and a term; counts of one
 * term add up over all logs read into the same table, which keeps the type it read first. The
 * total starts with its term count and lists at most 10000 terms, largest count first and equal
 * counts by term.
 */
#include "CaptionFixture.h"

#include "captions/TermFrequencyTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class TermFrequencyTableTest : public testing::Test {
protected:
    // Writes the log, then reads it into the one table the test shares; error is cleared first so
    // a check sees only this call's text.
    bool read(const std::string& name, const std::string& content) {
        folder.write(name, content);
        error.clear();
        return table.readFreqLog(folder.path(name), error);
    }
    std::string total() {
        std::string writeError;
        // Writes totalFreq.log through the table and returns what landed on disk.
        EXPECT_TRUE(table.writeTotal(writeError)) << writeError;
        return folder.read("totalFreq.log");
    }

    TempFolder folder;
    // folder is declared before table, so the table's output folder exists when the table is
    // built.
    TermFrequencyTable table{folder.path("")};
    std::string error;
};

TEST_F(TermFrequencyTableTest, TotalsOverlappingLogsWithTheFirstTypeAndSkipsTypesZeroAndSix) {
    ASSERT_TRUE(read("a.freq.log", "header line 9 9 ignored\n"
                                   "2 5 news\n"
                                   "3 2\twhite house\n"
                                   "0 50 the\n"
                                   "\n"
                                   "6 40 and\n"
                                   "1 1 rare\n"))
        << error;
    // Windows line ends, tabs and runs of blanks between the fields.
    ASSERT_TRUE(read("b.freq.log", "first\r\n4  3 \t news\r\n3 4 white house\r\n1 7 weather\r\n"))
        << error;

    // "news" sums 5 from a and 3 from b to 8 and keeps type 2 from a, the first log read, though b
    // gives it type 4.
    EXPECT_EQ(table.countOf("news"), 8);
    EXPECT_EQ(table.typeOf("news"), 2);
    // Entries of type 0 and type 6 are skipped whole, so "the" and "and" count nothing despite
    // their large counts.
    EXPECT_EQ(table.countOf("the"), 0);
    EXPECT_EQ(table.countOf("and"), 0);
    EXPECT_EQ(total(), "4\n"
                       "2 8 news\n"
                       "1 7 weather\n"
                       "3 6 white house\n"
                       "1 1 rare\n");
}

TEST_F(TermFrequencyTableTest, EqualCountsComeInTheOrderOfTheirTerms) {
    ASSERT_TRUE(read("a.freq.log", "x\n1 3 pear\n1 3 apple\n1 9 fig\n1 3 Zebra\n1 3 apple pie\n"));
    // Equal counts are ordered bytewise: "Zebra" before "apple" as uppercase sorts first, and
    // "apple" before "apple pie" as its prefix.
    EXPECT_EQ(total(), "5\n1 9 fig\n1 3 Zebra\n1 3 apple\n1 3 apple pie\n1 3 pear\n");
}

TEST_F(TermFrequencyTableTest, KeepsTheTenThousandLargestCounts) {
    std::string log = "many terms\n";
    for (int i = 0; i < 10005; ++i)
        log += "1 " + std::to_string(20000 - i) + " term" + std::to_string(i) + "\n";
    log += "1 1 tie-b\n1 1 tie-a\n";
    // The five smallest counts and both ties fall out; the smallest kept is term9999.
    ASSERT_TRUE(read("many.freq.log", log));
    // All 10007 terms are read; the cut to 10000 happens only when the total is written.
    ASSERT_EQ(table.termCount(), 10007);

    const std::string written = total();
    std::istringstream lines(written);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "10000");
    std::set<std::string> terms;
    std::string last;
    while (std::getline(lines, line)) {
        terms.insert(line.substr(line.rfind(' ') + 1));
        last = line;
    }
    EXPECT_EQ(terms.size(), 10000u);
    // Keeping the 10000 largest leaves term0 to term9999, so the last line holds term9999 with
    // 20000 - 9999 = 10001.
    EXPECT_EQ(last, "1 10001 term9999");
    EXPECT_EQ(terms.count("term10000"), 0u);
    EXPECT_EQ(terms.count("tie-a"), 0u);
}

TEST_F(TermFrequencyTableTest, WritesLargeCountsWhole) {
    // Summed beyond the range of int, and a million, which the default float notation would
    // turn into 1e+06.
    ASSERT_TRUE(read("a.freq.log", "x\n1 2000000000 big\n1 1000000 million\n"));
    ASSERT_TRUE(read("b.freq.log", "x\n1 2000000000 big\n"));
    // 2000000000 twice sums to 4000000000, past the largest int, 2147483647, and the million is
    // written in plain digits.
    EXPECT_EQ(total(), "2\n1 4000000000 big\n1 1000000 million\n");
}

TEST_F(TermFrequencyTableTest, AMalformedLogIsRefusedWholeWithItsLine) {
    ASSERT_TRUE(read("good.freq.log", "x\n1 2 kept\n"));
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"one 2 word", "type is no number"},
        {"1 word", "count missing"},
        {"1 2", "term missing"},
        {"1 2  \t ", "term blank"},
        {"1 1.23457e+06 word", "count in float notation"},
        {"1 3word", "count runs into the term"},
        {"99999999999 1 word", "type beyond int"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(read("bad.freq.log", std::string("x\n1 5 kept\n1 5 lost\n") + c.line + "\n"))
            << c.why;
        EXPECT_NE(error.find(folder.path("bad.freq.log") + ", line 4"), std::string::npos)
            << c.why << ": " << error;
        // Nothing of a refused log is added: kept stays at the good log's 2 and lost stays absent.
        EXPECT_EQ(table.countOf("kept"), 2) << c.why;
        EXPECT_EQ(table.countOf("lost"), 0) << c.why;
    }
}

TEST_F(TermFrequencyTableTest, AnUnreadableLogGivesAReason) {
    EXPECT_FALSE(table.readFreqLog(folder.path("missing.freq.log"), error));
    EXPECT_NE(error.find("Cannot open " + folder.path("missing.freq.log")), std::string::npos)
        << error;
    // The failed read adds no term.
    EXPECT_EQ(table.termCount(), 0);
}

TEST_F(TermFrequencyTableTest, AnEmptyLogAddsNothing) {
    EXPECT_TRUE(read("empty.freq.log", ""));
    EXPECT_TRUE(read("header-only.freq.log", "header\n"));
    // Neither an empty file nor a header alone is an error, and the total then holds only its
    // count of 0.
    EXPECT_EQ(total(), "0\n");
}

TEST_F(TermFrequencyTableTest, AFailedWriteLeavesNoFile) {
    TermFrequencyTable elsewhere(folder.path("no-such-folder"));
    std::string writeError;
    EXPECT_FALSE(elsewhere.writeTotal(writeError));
    EXPECT_EQ(writeError, "Cannot write " + folder.path("no-such-folder") + "/totalFreq.log");

    // A new total replaces the old one whole.
    folder.write("totalFreq.log", "old total that is longer than the new one\n");
    ASSERT_TRUE(read("a.freq.log", "x\n1 1 a\n"));
    EXPECT_EQ(total(), "1\n1 1 a\n");
    // Only the log and the total remain, so writing the total leaves no other file in the folder.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"a.freq.log", "totalFreq.log"}));
}

} // namespace
