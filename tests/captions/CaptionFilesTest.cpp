/*
 * Checks the helpers that caption preparation builds on: listing a folder's caption files,
 * splitting a text file into lines, deriving the total-log and dataset paths, reading a recording
 * date and a video name from a caption file's name, and flagging which terms a caption holds.
 * Tests that touch files build them in a TempFolder, so each runs on real files that go away with
 * the folder.
 */
#include "captions/CaptionFiles.h"
#include "captions/TermFrequencyTable.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Names = std::vector<std::string>;

// Only regular, visible files whose names end exactly in lowercase ".cc" are listed, sorted by
// name: the hidden file, "notes.txt", "a.cc.bak", "x.CC" and the folder named "folder.cc" all fall
// out, and "b.cc", written first, still comes second.
TEST(CaptionFilesTest, ListsTheVisibleCaptionFilesByName) {
    TempFolder folder;
    for (const char* name : {"b.cc", "a.cc", ".hidden.cc", "notes.txt", "a.cc.bak", "x.CC"})
        folder.write(name, "text");
    std::filesystem::create_directory(folder.path("folder.cc"));

    Names names;
    std::string error;
    ASSERT_TRUE(ListCaptionFiles(folder.path(""), names, error)) << error;
    EXPECT_EQ(names, (Names{"a.cc", "b.cc"}));

    // A folder that does not exist makes the call fail with its path in the error text.
    EXPECT_FALSE(ListCaptionFiles(folder.path("missing"), names, error));
    EXPECT_NE(error.find(folder.path("missing")), std::string::npos) << error;
}

TEST(CaptionFilesTest, ReadsLinesWithEitherLineEnd) {
    TempFolder folder;
    // Both "\r\n" and "\n" end a line, so "\n\r\n" after "two" gives one empty line, and text
    // after the last line end still forms a line.
    folder.write("mixed.txt", "one\r\ntwo\n\r\nlast without end");
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(ReadTextLines(folder.path("mixed.txt"), lines, error));
    EXPECT_EQ(lines, (Names{"one", "two", "", "last without end"}));
}

TEST(CaptionFilesTest, NamesTheDatasetAfterTheFolder) {
    const TermFrequencyTable table("/out");
    EXPECT_EQ(table.totalLogPath(), "/out/totalFreq.log");
    // The dataset takes the folder's last path component plus ".okc" in the output folder, and
    // trailing slashes are skipped first.
    EXPECT_EQ(table.datasetPath("/data/Multichannel/Jan2006"), "/out/Jan2006.okc");
    EXPECT_EQ(table.datasetPath("/data/Multichannel/Jan2006//"), "/out/Jan2006.okc");
    // The root has no last component, so no dataset path is given.
    EXPECT_EQ(table.datasetPath("/"), "");
    EXPECT_EQ(TermFrequencyTable("/out/").totalLogPath(), "/out/totalFreq.log");

    TempFolder folder;
    std::filesystem::create_directory(folder.path("week"));
    const std::string expected = "/out/" + LastPathComponent(folder.path("")) + ".okc";
    // "week/.." is resolved before its name is taken, so the dataset is named after the temporary
    // folder itself rather than "..".
    EXPECT_EQ(table.datasetPath(folder.path("week/..")), expected);
}

TEST(CaptionFilesTest, ReadsTheRecordingDateFromTheName) {
    const struct {
        const char* name;
        const char* date;
    } cases[] = {
        {"2006-01-15_ch18-30.cc", "01/15/2006"},
        {"2006-03-04_ch07-05.KABC.cc", "03/04/2006"},
        {"2004-02-29_ch00-00.cc", "02/29/2004"},
        {"2006-Jan-15_ch18-30.cc", ""},
        {"2006-1-15_ch18-30.cc", "01/05/2006"}, // fixed places: the day is read from "5_"
        {"2005-02-29_ch00-00.cc", ""},          // no leap year
        {"2006-13-01_ch18-30.cc", ""},
        {"2006-00-10_ch18-30.cc", ""},
        {"2006-04-31_ch18-30.cc", ""},
        {"0000-01-15_ch18-30.cc", ""},
        {"2006-01.cc", ""},
        {"news.cc", ""},
        {"", ""},
        {"2006-01-15.cc", "01/15/2006"}, // the time of day is not part of the date
    };
    // Year, month and day come from fixed places in the name and are written as MM/DD/YYYY; a
    // field without digits, a month or day outside the calendar, year 0 or a name too short gives
    // an empty date. In "2006-1-15" the month is read from "1-" as 1.
    for (const auto& c : cases)
        EXPECT_EQ(TermFrequencyTable::dateFromCaptionName(c.name), c.date) << c.name;
}

TEST(CaptionFilesTest, NamesTheVideoByTheCaptionNameUpToItsFirstDot) {
    EXPECT_EQ(TermFrequencyTable::videoNameFromCaptionName("2006-01-15_ch18-30.cc"),
              "2006-01-15_ch18-30.mpg");
    // Only the text before the first dot is kept, so "a.b.cc" loses both suffixes.
    EXPECT_EQ(TermFrequencyTable::videoNameFromCaptionName("a.b.cc"), "a.mpg");
    EXPECT_EQ(TermFrequencyTable::videoNameFromCaptionName("nodot"), "nodot.mpg");
}

TEST(CaptionFilesTest, FindsTermsWithoutRegardToCaseOrWordBoundaries) {
    TempFolder folder;
    folder.write("one.cc", "The WHITE House said\r\nCONCATENATE\r\n");
    folder.write("two.cc", "a white\nhouse\n");
    const std::vector<std::string> terms = {"white house", "cat", "said", "dog", "nasa"};
    // The flags start longer than the term list and all set; afterwards they hold exactly one
    // entry per term.
    std::vector<char> flags = {1, 1, 1, 1, 1, 1, 1};
    std::string error;
    ASSERT_TRUE(TermFrequencyTable::findTermsInCaption(folder.path("one.cc"), terms, flags, error));
    // "white house" matches "The WHITE House said" without regard to case, and "cat" matches
    // inside "CONCATENATE", so terms are found as plain substrings of one line.
    EXPECT_EQ(flags, (std::vector<char>{1, 1, 1, 0, 0}));
    // A term never matches across two lines.
    ASSERT_TRUE(TermFrequencyTable::findTermsInCaption(folder.path("two.cc"), terms, flags, error));
    // Flags set by the first file are cleared, so each call judges only the file it reads.
    EXPECT_EQ(flags, (std::vector<char>{0, 0, 0, 0, 0}));

    EXPECT_FALSE(
        TermFrequencyTable::findTermsInCaption(folder.path("gone.cc"), terms, flags, error));
    EXPECT_NE(error.find(folder.path("gone.cc")), std::string::npos) << error;
}

} // namespace
