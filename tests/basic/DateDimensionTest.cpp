/*
 * Tests DateDimension, which turns date text into a count of days from the range's start. It
 * normalizes that count against a range read from a "min max bins" line or learnt through
 * extendRange. The static parseDay and formatDay convert between text and a day number, and a
 * table pins down which texts parse and what they read as. One fixture switches TZ to a
 * daylight-saving zone to show that day counts stay whole across a clock change.
 */
#include "basic/DateDimension.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

namespace {

// ASSERT_TRUE inside a helper returns only from the helper. The calling test is marked failed but
// goes on.
void readLine(DateDimension& d, const char* line) {
    std::istringstream in(line);
    ASSERT_TRUE(d.read(in));
}

// Returns the label texts and, when positions is given, also the normalized position of each
// label.
std::vector<std::string> labelTexts(DateDimension& d, std::vector<double>* positions = nullptr) {
    std::vector<std::string> texts;
    std::vector<double> where;
    d.labels(texts, where);
    if (positions)
        *positions = where;
    return texts;
}

// Runs the test body in a time zone with daylight saving, restoring the old one after.
class DaylightSavingZone : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps any TZ already set so TearDown can restore it. hadZone_ tells an unset variable
        // apart from one that was set.
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz, hadZone_ = true;
        // The POSIX rule puts the zone five hours behind UTC, with daylight saving from the second
        // Sunday of March to the first Sunday of November. tzset makes the C library pick up the
        // new value.
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool hadZone_ = false;
};

} // namespace

TEST(DateDimension, MeasuresDaysFromItsRangeLine) {
    DateDimension d;
    readLine(d, "01/01/2001 11/02/2001 5\n");
    EXPECT_FALSE(d.rangeUnknown());
    EXPECT_EQ(d.min(), 0.0);
    // Days count from the range's start, so min is 0. The span from 01/01/2001 to 11/02/2001 is
    // 304 days to 11/01 plus one more, which gives 305.
    EXPECT_EQ(d.max(), 305.0);
    EXPECT_DOUBLE_EQ(d.normalizeText("03/03/2001"), 0.2); // 61 days in
    // parse gives the day offset itself, 61. normalize divides that by the 305-day span.
    EXPECT_EQ(d.parse("03/03/2001"), 61.0);
    EXPECT_LT(d.normalizeText("12/31/2000"), 0.0); // not clamped
    EXPECT_GT(d.normalizeText("01/01/2002"), 1.0);

    // A cell whose day was parsed in advance normalizes to the same value as its text.
    DateText cell{"03/03/2001", 0, false};
    cell.valid = DateDimension::parseDay(cell.text, cell.day);
    ItemCell item;
    item.date = &cell;
    EXPECT_EQ(d.normalizeCell(item), d.normalizeText(cell.text));
}

TEST(DateDimension, PlacesLabelsAtTheBinBoundariesWithFourDigitYears) {
    DateDimension d;
    readLine(d, "01/01/2001 11/02/2001 5\n");
    std::vector<double> positions;
    // The two ends come first, then one label at each inner boundary of 5 bins. These fall at 0.2,
    // 0.4, 0.6 and 0.8 of 305 days, which is days 61, 122, 183 and 244.
    EXPECT_EQ(labelTexts(d, &positions),
              (std::vector<std::string>{"01/01/2001", "11/02/2001", "03/03/2001", "05/03/2001",
                                        "07/03/2001", "09/02/2001"}));
    EXPECT_EQ(positions, (std::vector<double>{0.0, 1.0, 0.2, 0.4, 0.6000000000000001, 0.8}));
    // Each inner label text parses back to its position within one day's share of the range.
    for (size_t i = 2; i < positions.size(); ++i)
        EXPECT_NEAR(d.normalizeText(labelTexts(d)[i]), positions[i], 1.0 / 305);
}

TEST_F(DaylightSavingZone, CountsCalendarDaysAcrossAClockChange) {
    DateDimension d;
    readLine(d, "03/01/2020 04/01/2020 5\n");
    // 03/08/2020 is the spring-forward day and is only 23 hours long, yet 03/09 still counts as 8
    // days after 03/01, and March still spans 31 days.
    EXPECT_EQ(d.max(), 31.0);
    EXPECT_EQ(d.parse("03/09/2020"), 8.0);
    // The range from 10/15 to 11/15 crosses the fall-back change and also counts 31 days.
    readLine(d, "10/15/2020 11/15/2020 5\n");
    EXPECT_EQ(d.max(), 31.0);
}

TEST(DateDimension, TheFirstLearntDateSetsBothEnds) {
    DateDimension d;
    readLine(d, "*\n");
    EXPECT_TRUE(d.rangeUnknown());
    // The first date sets both ends to the same day, so max, counted from min, is 0.
    d.extendRange("06/15/2021");
    EXPECT_EQ(d.max(), 0.0);
    EXPECT_EQ(d.minText(), "06/15/2021");
    d.extendRange("02/01/2021");
    d.extendRange("12/24/2021");
    // Text that is not a date leaves the range unchanged.
    d.extendRange("not a date");
    EXPECT_EQ(d.minText(), "02/01/2021");
    EXPECT_EQ(d.maxText(), "12/24/2021");
    // In 2021, 02/01 is day 31 of the year and 12/24 is day 357, which is 326 days apart.
    EXPECT_EQ(d.max(), 326.0);
    EXPECT_EQ(d.normalizeText("02/01/2021"), 0.0);
    EXPECT_EQ(d.normalizeText("12/24/2021"), 1.0);
}

TEST(DateDimension, DefinesTheDegenerateCases) {
    DateDimension d;
    readLine(d, "05/05/2005 05/05/2005 5\n");
    // With equal ends the span is zero. The range's own day normalizes to 1, and every other day
    // or unreadable text normalizes to 0.
    EXPECT_EQ(d.normalizeText("05/05/2005"), 1.0);
    EXPECT_EQ(d.normalizeText("05/06/2005"), 0.0);
    EXPECT_EQ(d.normalizeText("garbage"), 0.0);
    EXPECT_EQ(d.parse("garbage"), 0.0);
    EXPECT_EQ(d.binOfText("garbage"), 0);
    // A zero-width range still gets its two ends plus four inner boundaries, 6 labels in all.
    EXPECT_EQ(labelTexts(d).size(), 6u);
}

TEST(DateDimension, FormatsDaysThatParseBack) {
    // The list includes a leap day and year 3. formatDay pads the year to four digits.
    for (const char* text : {"11/11/1911", "02/29/2000", "12/31/1999", "01/01/0003"}) {
        long day;
        ASSERT_TRUE(DateDimension::parseDay(text, day)) << text;
        EXPECT_EQ(DateDimension::formatDay(day), text);
    }
    long day;
    // Year-month-day text is also accepted. Day 0 is 01/01/1970, so the next day is 1.
    EXPECT_TRUE(DateDimension::parseDay("1970-01-02", day));
    EXPECT_EQ(day, 1);
    EXPECT_FALSE(DateDimension::parseDay("", day));
}

// The day each text read as when the toolkit parsed every date; "" where it read none. The
// form this program writes is parsed directly, everything else still by the toolkit.
TEST(DateDimension, ReadsEveryDateTextAsTheToolkitDid) {
    // The table shows the following rules. A first number above 12 is read as the day. Two-digit
    // years stay literal years. Any text after a complete date is ignored. Impossible days such as
    // 02/29/2023 are refused.
    const struct {
        const char* text;
        const char* day;
    } cases[] = {
        {"03/15/2020", "03/15/2020"},
        {"3/5/2020", "03/05/2020"},
        {"01/01/1970", "01/01/1970"},
        {"12/31/9999", "12/31/9999"},
        {"01/01/0000", "01/01/0000"},
        {"06/15/1582", "06/15/1582"},
        {"02/29/2024", "02/29/2024"},
        {"02/29/2000", "02/29/2000"},
        {"02/29/2023", ""},
        {"2/29/1900", ""},
        {"02/30/2020", ""},
        {"9/31/2020", ""},
        {"00/10/2020", ""},
        {"10/00/2020", ""},
        {"03//2020", ""},
        {"+3/15/2020", ""},
        {"abc", ""},
        {"13/05/2020", "05/13/2020"},
        {"31/12/2020", "12/31/2020"},
        {"01/02/03", "01/02/0003"},
        {"03/15/20", "03/15/0020"},
        {" 3/15/2020", "03/15/2020"},
        {"03/15/2020 ", "03/15/2020"},
        {"03/15/2020x", "03/15/2020"},
        {"03/15/2020 10:00", "03/15/2020"},
        {"003/15/2020", "03/15/2020"},
        {"03/15/02020", "03/15/2020"},
        {"03/15/-2020", "03/15/2020"},
        {"2020-03-15", "03/15/2020"},
        {"2020/03/15", "03/15/2020"},
        {"03-15-2020", "03/15/2020"},
        {"15.03.2020", "03/15/2020"},
        {"March 15, 2020", "03/15/2020"},
        {"15 March 2020", "03/15/2020"},
    };
    for (const auto& c : cases) {
        long day = 0;
        const bool read = DateDimension::parseDay(c.text, day);
        // formatDay of the parsed day shows what the text was read as. An empty string stands for
        // a text that was refused.
        EXPECT_EQ(read ? DateDimension::formatDay(day) : std::string(), c.day) << c.text;
    }
}

TEST(DateDimension, WritesTheBaseRangeLine) {
    DateDimension d;
    readLine(d, "01/01/2001 11/02/2001 4\n");
    std::ostringstream out;
    d.write(out);
    // write echoes the range line exactly as it was read.
    EXPECT_EQ(out.str(), "01/01/2001 11/02/2001 4\n");
    DateDimension open;
    std::ostringstream openOut;
    open.write(openOut);
    // A dimension that never read a range writes "*".
    EXPECT_EQ(openOut.str(), "*\n");
}
