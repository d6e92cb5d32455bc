/*
 * Checks the data-file reader and loader against MdsDb records. The fixture writes a text into a
 * temporary folder, opens it and hands the FILE to read_data_file, so each case depends only on
 * the contents. A file holds a name line and a line with the point and dimension counts. Then come
 * one line per column (name, kind, range, enabled flag), one value line per point, and optional
 * link lines, with comments and blank lines allowed anywhere. Later tests cover the line and name
 * helpers, load_data_file and its preparation of the layout, its error messages, and the
 * information dump written to the output log.
 */
#include "layout/MdsDataFile.h"
#include "MdsTestSupport.h"
#include "layout/MdsDb.h"
#include "layout/MdsMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Three points in four columns: a label, a quoted nominal name, and two numeric columns, the last
// disabled in upper case. The value lines mix spaces, a tab and a comment. Each link line starts
// with a count: point 0 links to 1 and 2, point 1 announces 13 links, more than a point holds, and
// point 2 gets no link line.
const char* const kGoodFile = "# a small data set\n"
                              "Fruit sample\n"
                              "\n"
                              "3 4   # points and dimensions\n"
                              "name label 0 0 enabled\n"
                              "\"skin colour\" nominal 0 0 enabled\n"
                              "weight numeric 10 200 enabled\n"
                              "price numeric 0 5 DISABLED\n"
                              "apple red 150 0.5\n"
                              "# a comment between the values\n"
                              "lime green 60 0.25\n"
                              "plum purple\t40 1.5\n"
                              "2 1 2\n"
                              "13 0 1 2 0 1 2 0 1 2 0 1 2 0\n";

class DataFile : public testing::Test {
protected:
    void SetUp() override { db_ = mds_db_new(); }
    void TearDown() override { mds_db_delete(db_); }

    int read(const std::string& contents) {
        // Every call uses the same file name, so a later read replaces the earlier contents.
        std::string path = folder_.file("data.dat", contents);
        FILE* file = std::fopen(path.c_str(), "r");
        int result = read_data_file(file, db_);
        std::fclose(file);
        return result;
    }

    TempFolder folder_;
    MdsDb* db_ = nullptr;
};

// Walks the point's linked list of nominal values and renders each one as column:text.
std::vector<std::string> nominal_texts(const MdsPoint& point) {
    std::vector<std::string> texts;
    for (const MdsNominalValue* value = point.nominal_head; value; value = value->next) {
        texts.push_back(std::to_string(value->column) + ":" + value->text);
    }
    return texts;
}

std::string contents_of(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST_F(DataFile, ReadsNamesColumnsValuesAndLinks) {
    ASSERT_EQ(read(kGoodFile), 1);
    EXPECT_STREQ(db_->name, "Fruit sample");
    EXPECT_EQ(db_->num_points, 3);
    EXPECT_EQ(db_->num_data_dims, 4);
    EXPECT_STREQ(db_->columns[1].name, "skin colour");
    EXPECT_EQ(db_->columns[0].kind, MDS_COLUMN_LABEL);
    EXPECT_EQ(db_->columns[1].kind, MDS_COLUMN_NOMINAL);
    EXPECT_EQ(db_->columns[2].kind, MDS_COLUMN_NUMERIC);
    EXPECT_EQ(db_->columns[2].maximum, 200);
    // The mask follows the enabled flag alone, so the label and nominal columns count as enabled
    // here.
    EXPECT_EQ(std::vector<int>(db_->dimension_mask, db_->dimension_mask + 4),
              (std::vector<int>{1, 1, 1, 0}));
    EXPECT_STREQ(db_->points[2].label, "plum");
    EXPECT_EQ(nominal_texts(db_->points[1]), std::vector<std::string>{"1:green"});
    EXPECT_EQ(db_->data->double_rows[0][2], 150);
    EXPECT_EQ(db_->data->double_rows[1][3], 0.25);
    EXPECT_EQ(db_->data->double_rows[1][0], 0); // label and nominal cells stay 0
    EXPECT_EQ(db_->points[0].link_count, 2);
    EXPECT_EQ(db_->points[0].links[1], 2);
    EXPECT_EQ(db_->points[1].link_count, MDS_MAX_LINKS); // no more than the point holds
    // Links are kept in file order up to MDS_MAX_LINKS, and 0 1 2 repeated puts 1 at index 10.
    EXPECT_EQ(db_->points[1].links[10], 1);
    EXPECT_EQ(db_->points[2].link_count, 0); // the file ends among the link lines
}

// The last value line needs no line end, and no link lines are required.
TEST_F(DataFile, AFileEndingAfterItsValuesIsComplete) {
    ASSERT_EQ(read("Line\n2 1\nx numeric 0 1 on\n1\n2"), 1);
    EXPECT_EQ(db_->data->double_rows[1][0], 2);
    EXPECT_EQ(db_->points[0].link_count, 0);
}

// Every case must return 0. The refused files include a header missing either count, a zero point
// count, a quote without its partner, and an unknown kind such as ordinal. A value line with one
// value more or fewer than the dimension count is refused as well.
TEST_F(DataFile, MalformedFilesAreRefused) {
    struct Case {
        const char* what;
        const char* contents;
    };
    const Case cases[] = {
        {"empty", ""},
        {"no size line", "Name\n"},
        {"one number on the size line", "Name\n3\n"},
        {"no points", "Name\n0 1\nx numeric 0 1 on\n"},
        {"a single quote", "Name\n1 1\n\"x numeric 0 1 on\n5\n"},
        {"too few fields after the name", "Name\n1 1\nx numeric 0 1\n5\n"},
        {"an unknown kind", "Name\n1 1\nx ordinal 0 1 on\n5\n"},
        {"a missing column line", "Name\n1 2\nx numeric 0 1 on\n5 6\n"},
        {"a missing value line", "Name\n2 1\nx numeric 0 1 on\n5\n"},
        {"one value too many", "Name\n1 1\nx numeric 0 1 on\n5 6\n"},
        {"one value too few", "Name\n1 2\nx numeric 0 1 on\ny numeric 0 1 on\n5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.contents), 0);
    }
}

// The tables are allocated from the header's counts: a short file that announces a huge table
// is refused before anything is allocated for it.
TEST_F(DataFile, CountsTheFileCannotHoldAllocateNothing) {
    memory_high_water_reset();
    const size_t before = memory_in_use();
    // 20000000 points of 10 dimensions are announced with no further lines, and the peak growth
    // must stay under 1 << 16 bytes.
    EXPECT_EQ(read("name\n20000000 10\n"), 0);
    EXPECT_LT(memory_high_water() - before, size_t(1) << 16);
}

// read_data_line skips comment, blank and whitespace-only lines and cuts a '#' comment and the CR
// LF ending. It returns 0 once only skippable lines remain.
TEST(DataFileLines, CommentsBlankLinesAndLineEnds) {
    TempFolder folder;
    std::string path = folder.file(
        "lines.txt", "# skipped\n\n   \n  value  # note\r\n  kept as read\n   # gone\n");
    FILE* file = std::fopen(path.c_str(), "r");
    char buffer[64];
    ASSERT_EQ(read_data_line(file, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "value  ");
    ASSERT_EQ(read_data_line(file, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "  kept as read");
    EXPECT_EQ(read_data_line(file, buffer, sizeof buffer), 0);
    std::fclose(file);
}

TEST(DataFileLines, NameReaders) {
    char name[32];
    // quoted_name returns the text just after the closing quote, so the caller goes on with the
    // kind.
    const char* rest = quoted_name("\"two words\" numeric 0 1", name, sizeof name);
    EXPECT_STREQ(name, "two words");
    EXPECT_STREQ(rest, " numeric 0 1");
    // A quote that is never closed yields nullptr.
    EXPECT_EQ(quoted_name("\"open numeric", name, sizeof name), nullptr);
    rest = first_word("  width numeric", name, sizeof name);
    EXPECT_STREQ(name, "width");
    EXPECT_STREQ(rest, " numeric");
}

// load_data_file reads the file named in the record, keeps the values as read in raw_data and puts
// a normalized copy in data. Column 1 holds 0, 0, 2, 2, which becomes mean 0 and variance 1. Four
// points give 4 * 3 / 2 = 6 pairs, and the starting positions lie in [-0.5, 0.5).
TEST(DataFileLoad, PreparesTheLayoutOfTheFile) {
    TempFolder folder;
    folder.file("points.dat", "Points\n4 2\nx numeric 0 1 on\ny numeric 0 1 on\n"
                              "0 0\n1 0\n0 2\n1 2\n");
    MdsDb* db = mds_db_new();
    // A path written the Windows way is read as well.
    set_db_name(&db->data_filename, (folder.path().string() + "\\points.dat").c_str());
    db->bonds_per_datum = 4;
    MessageCapture capture;
    load_data_file(db);
    EXPECT_TRUE(capture.messages().empty());
    ASSERT_EQ(db->num_points, 4);
    EXPECT_EQ(db->raw_data->double_rows[2][1], 2); // the values as read
    EXPECT_NEAR(column_mean(db->data, 1), 0, 1e-15);
    EXPECT_NEAR(column_variance(db->data, 1), 1, 1e-12);
    EXPECT_EQ(db->stats.pair_count, 6);
    // A square: point 3 keeps its two sides, and its diagonal moves over to point 0.
    EXPECT_EQ(db->points[3].bond_count, 2);
    ASSERT_EQ(db->points[0].bond_count, 1);
    EXPECT_EQ(db->bond_partners->long_rows[0][0], 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(db->positions->double_rows[i][0], -0.5);
        EXPECT_LT(db->positions->double_rows[i][0], 0.5);
    }
    mds_db_delete(db);
}

// A file that cannot be opened and one that fails to parse each add one message that ends with the
// path as given.
TEST(DataFileLoad, FailuresAreReportedWithTheFileName) {
    TempFolder folder;
    MdsDb* db = mds_db_new();
    MessageCapture capture;
    std::string missing = (folder.path() / "missing.dat").string();
    set_db_name(&db->data_filename, missing.c_str());
    load_data_file(db);
    std::string broken = folder.file("broken.dat", "Broken\n2 1\nx numeric 0 1 on\n5\n");
    set_db_name(&db->data_filename, broken.c_str());
    load_data_file(db);
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{"Error openning input data file: " + missing,
                                        "Error reading input data file: " + broken}));
    mds_db_delete(db);
}

// The dump is checked for a line from each part: general info, modes, bonds and the nD distance
// statistics. Four points give 6 nD distances, and the other numbers are the record's starting
// values.
TEST(DataFileLog, TheInformationDumpNamesEverySetting) {
    TempFolder folder;
    folder.file("points.dat", "Four\n4 1\nx numeric 0 1 on\n0\n1\n3\n6\n");
    MdsDb* db = mds_db_new();
    set_db_name(&db->data_filename, (folder.path() / "points.dat").c_str());
    std::string log = (folder.path() / "run.mds").string();
    set_db_name(&db->output_filename, log.c_str());
    load_data_file(db);
    ASSERT_EQ(open_output_file(db), 1);
    print_db_info(db);
    mds_db_delete(db); // closes the log
    std::string dump = contents_of(log);
    for (const char* line :
         {"\nGeneral DB info:\n\nName: Four\n", "Num Points: 4\n", "Num data dimensions: 1\n",
          "Num display dimensions: 2\n", "Max Iteration: 10\n", "\nDB modes:\n\n",
          "Draw mode: 16\n", "Num bonds: 2\n", "Cluster Probability: 1.000000\n",
          "Num nD distances: 6\n",
          "Max nD distance: ", "(counting)Num nD distances: ", "mean nD distances per datum: "}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line;
    }
}

TEST(DataFileLog, ExitReleasesTheRecordAndEndsTheProcessCleanly) {
    // EXPECT_EXIT runs the call in a child process and requires exit code 0, with any output
    // accepted.
    EXPECT_EXIT(mds_db_exit(mds_db_new()), testing::ExitedWithCode(0), "");
}
