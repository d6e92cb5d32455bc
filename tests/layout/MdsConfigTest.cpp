/*
 * Checks the config-argument parser against an MdsDb record. Each test builds an argument list,
 * runs parse_config_args through the fixture, and reads back the record's fields and the messages
 * captured during the call. The fixture gives each test a fresh record. It also resets the global
 * normalize selection afterwards, because parsing a normalize_function name changes the shared
 * normalize_fn. Further tests cover the key table lookups, the word reader with its push-back, the
 * in-place text helpers, and reading mds.cfg from the working folder.
 */
#include "layout/MdsConfig.h"
#include "MdsTestSupport.h"
#include "layout/MdsDb.h"
#include "layout/MdsParams.h"
#include "layout/MdsTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A record and a parse of argument lines (each argument is one line of input).
class ConfigParse : public testing::Test {
protected:
    void SetUp() override { db_ = mds_db_new(); }
    void TearDown() override {
        mds_db_delete(db_);
        // Parsing normalize_function replaces the global normalize_fn, which outlives the record,
        // so it is set back here before the next test runs.
        select_normalize_function(3);
    }

    int parse(std::vector<std::string> lines) {
        // The parser takes an argv, so a program name fills slot 0 and each line becomes one
        // argument.
        lines.insert(lines.begin(), "program");
        std::vector<char*> argv;
        for (std::string& line : lines) {
            // The pointers point into lines, which lives until parse returns, so argv stays valid
            // for the whole call.
            argv.push_back(line.data());
        }
        MessageCapture capture;
        int result = parse_config_args(db_, static_cast<int>(argv.size()), argv.data());
        // Only the messages of this call are kept, so each test compares against a fresh list.
        messages_ = capture.messages();
        return result;
    }

    MdsDb* db_ = nullptr;
    std::vector<std::string> messages_;
};

} // namespace

// Key lookup ignores case and gives -1 for an unknown or empty key, and the entry one past the
// last key has an empty key. find_config_enum returns 1 and stores the code on a match
// (SIM_TETRAHEDRON gives 6) and returns 0 when no name matches. For a key that takes free text it
// returns 1 without touching the value.
TEST(MdsParams, TheTableHoldsFiftyKeysInItsFixedOrder) {
    EXPECT_STREQ(mds_params[0].key, "window_width");
    EXPECT_STREQ(mds_params[MDS_KEY_BONDS_PER_DATUM].key, "bonds_per_datum");
    EXPECT_STREQ(mds_params[MDS_KEY_MAXIMUM_ITERATION].key, "maximum_iteration");
    EXPECT_STREQ(mds_params[MDS_KEY_NUM_DATA_DIMS].key, "num_data_dims");
    EXPECT_STREQ(mds_params[MDS_PARAM_COUNT].key, "");
    EXPECT_EQ(find_config_key("Draw_Mode"), MDS_KEY_DRAW_MODE);
    EXPECT_EQ(find_config_key("eye_point"), 21);
    EXPECT_EQ(find_config_key("no_such_key"), -1);
    EXPECT_EQ(find_config_key(""), -1);
    int value = -1;
    EXPECT_EQ(find_config_enum("SIM_TETRAHEDRON", MDS_KEY_DATA_SOURCE, &value), 1);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(find_config_enum("sim_sphere", MDS_KEY_DATA_SOURCE, &value), 0);
    value = -1;
    EXPECT_EQ(find_config_enum("any text", MDS_KEY_DATA_FILENAME, &value), 1);
    EXPECT_EQ(value, -1);
}

// Values outside a key's range are pulled to the nearest bound: step_factor 5 becomes 3,
// noise_factor -1 becomes 0, and display_dimensions 12 becomes 8. An odd bond count is raised to
// the next even one (7 to 8, 1 to 2), a fraction is cut (250.9 to 250), and a non-number for
// num_data_points ends as 1.
TEST_F(ConfigParse, NumbersAreClampedAndBondCountsMadeEven) {
    ASSERT_EQ(parse({"step_factor = 5", "noise_factor = -1", "bonds_per_datum = 7",
                     "display_dimensions = 12", "maximum_iteration = 250.9"}),
              1);
    EXPECT_EQ(db_->step_factor, 3.0);
    EXPECT_EQ(db_->noise_factor, 0.0);
    EXPECT_EQ(db_->bonds_per_datum, 8);
    EXPECT_EQ(db_->display_dimensions, 8);
    EXPECT_EQ(db_->max_iteration, 250);
    ASSERT_EQ(parse({"bonds_per_datum = 1", "num_data_points = abc"}), 1);
    EXPECT_EQ(db_->bonds_per_datum, 2);
    EXPECT_EQ(db_->num_points, 1);
}

// 1e20 stops at INT_MAX, the bond count held near the limit must still come out even, and NaN
// counts as 0.
TEST_F(ConfigParse, NumbersBeyondAnIntAreHeldAtItsLimit) {
    ASSERT_EQ(parse({"skip_frames = 1e20", "bonds_per_datum = 1e30", "cluster_probability = nan"}),
              1);
    EXPECT_EQ(db_->skip_frames, INT_MAX);
    EXPECT_EQ(db_->bonds_per_datum % 2, 0);
    EXPECT_GT(db_->bonds_per_datum, 1000000000);
    EXPECT_EQ(db_->cluster_probability, 0.0);
}

// Both keys and names match whatever their case, and the normalize name also switches the global
// normalize_fn.
TEST_F(ConfigParse, KeysAndNamesAreComparedInLowerCase) {
    ASSERT_EQ(
        parse({"STRESS_FUNCTION = Sammon", "Distance_Function = COSINE",
               "normalize_function = scale", "select_mode = random", "save_frames = On",
               "interpolate = disabled", "gen_screen_coords = data", "data_source = sim_cluster"}),
        1);
    EXPECT_EQ(db_->stress_function, 3);
    EXPECT_EQ(db_->distance_function, 2);
    EXPECT_EQ(db_->normalize_function, 1);
    EXPECT_EQ(normalize_fn, normalize_scale);
    EXPECT_EQ(db_->attractor_select_mode, 1);
    EXPECT_EQ(db_->save_frames, 1);
    EXPECT_EQ(db_->interpolate, 0);
    EXPECT_EQ(db_->coord_init_mode, 2);
    EXPECT_EQ(db_->data_source, 5);
}

// A flag list runs until a word that is a key, and that word is then read as the next parameter:
// dots (1) and lines (2) give 3, and bonds_per_datum still gets 4. Commas separate flags too.
// Flags are gathered across lines and written over the field only when the parse ends, so labels
// and axes on two lines give 8 | 128.
TEST_F(ConfigParse, FlagSetsEndAtTheNextKeyAndReplaceTheFieldAtTheEnd) {
    ASSERT_EQ(parse({"draw_mode = dots lines bonds_per_datum = 4"}), 1);
    EXPECT_EQ(db_->draw_mode, 3);
    EXPECT_EQ(db_->bonds_per_datum, 4);
    ASSERT_EQ(parse({"draw_mode = dots lines", "output_mode = graphics"}), 1);
    EXPECT_EQ(db_->draw_mode, 3);
    EXPECT_EQ(db_->output_mode, 2);
    ASSERT_EQ(parse({"draw_mode = dots,bonds"}), 1);
    EXPECT_EQ(db_->draw_mode, 17);
    ASSERT_EQ(parse({"draw_mode = labels", "draw_mode = axes"}), 1);
    EXPECT_EQ(db_->draw_mode, 8 | 128);
}

// none yields no flags, and an empty set leaves the earlier 4 in place; stress and shepard give 3.
TEST_F(ConfigParse, AnEmptyFlagSetLeavesTheField) {
    db_->plot_mode = 4;
    ASSERT_EQ(parse({"plot_mode = none"}), 1);
    EXPECT_EQ(db_->plot_mode, 4);
    ASSERT_EQ(parse({"plot_mode = stress, shepard"}), 1);
    EXPECT_EQ(db_->plot_mode, 3);
}

// Surrounding quotes are removed, and the value NULL leaves the earlier file name.
TEST_F(ConfigParse, TextsLoseTheirQuotesAndNullKeepsThePreviousOne) {
    ASSERT_EQ(parse({"output_filename = \"run.mds\"", "data_filename = data/points.dat",
                     "frame_base_filename = shot"}),
              1);
    EXPECT_STREQ(db_->output_filename, "run.mds");
    EXPECT_STREQ(db_->data_filename, "data/points.dat");
    EXPECT_STREQ(db_->frame_base_filename, "shot");
    ASSERT_EQ(parse({"output_filename = NULL"}), 1);
    EXPECT_STREQ(db_->output_filename, "run.mds");
}

// The '=' may touch the key or the value, and '#' starts a comment anywhere on a line.
TEST_F(ConfigParse, KeyEqualsValueWithoutBlanksCommentsAndEmptyLines) {
    ASSERT_EQ(parse({"# settings", "", "maximum_iteration=30", "step_factor = 2 # faster",
                     "   # only a comment", "noise_factor= 0.5"}),
              1);
    EXPECT_EQ(db_->max_iteration, 30);
    EXPECT_EQ(db_->step_factor, 2.0);
    EXPECT_EQ(db_->noise_factor, 0.5);
}

// Keys the record does not use still consume their values, three for eye_point and for back_color,
// so the key after them is read correctly.
TEST_F(ConfigParse, IgnoredKeysAreReadWithTheirValueCount) {
    ASSERT_EQ(parse({"eye_point = 1 2 3", "window_width = 5000", "back_color = 1, 2, 3",
                     "maximum_iteration = 7"}),
              1);
    EXPECT_EQ(db_->max_iteration, 7);
}

// Each case stops at its first error, returns 0 and leaves exactly one message. In the last case
// eye_point takes its third value from the next line, so radius is swallowed and '=' is read as a
// key.
TEST_F(ConfigParse, ErrorsAreReportedAndStopTheParse) {
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    const Case cases[] = {
        {{"colour_depth = 3"}, "Unrecognized program parameter: colour_depth"},
        {{"maximum_iteration 30"}, "missing '=' in config parameter: maximum_iteration"},
        {{"maximum_iteration ="}, "missing argument for config parameter:maximum_iteration"},
        {{"draw_mode ="}, "missing argument for config parameter:draw_mode"},
        {{"stress_function = sammons"}, "invalid argument parameter for stress_function: sammons"},
        {{"eye_point = 1 2", "radius = 5"}, "Unrecognized program parameter: ="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(parse(c.lines), 0);
        EXPECT_EQ(messages_, std::vector<std::string>{c.message});
    }
}

TEST_F(ConfigParse, AParseStoppedByAnErrorKeepsWhatItStoredAndSkipsTheFlagSets) {
    EXPECT_EQ(parse({"maximum_iteration = 3", "draw_mode = dots", "bogus = 1"}), 0);
    EXPECT_EQ(db_->max_iteration, 3);
    // draw_mode keeps its starting 16 because the gathered flags are written only when the parse
    // ends without an error.
    EXPECT_EQ(db_->draw_mode, 16);
}

// Pushed text is read before the rest of the current argument, and an empty push adds no word. The
// size given to config_next_word counts the terminator, so 3 yields two letters, and the cut tail
// of beta does not come back as another word.
TEST(ConfigWords, PushBackPutsTextBeforeTheRestOfTheLine) {
    std::string first = "alpha beta", program = "program";
    char* argv[] = {program.data(), first.data()};
    config_reader_reset(1, nullptr, 2, argv);
    char word[8];
    ASSERT_EQ(config_next_word(word, sizeof word), 1);
    EXPECT_STREQ(word, "alpha");
    config_push_back("gamma");
    config_push_back("");
    ASSERT_EQ(config_next_word(word, sizeof word), 1);
    EXPECT_STREQ(word, "gamma");
    ASSERT_EQ(config_next_word(word, 3), 1);
    EXPECT_STREQ(word, "be"); // cut to the reader's limit
    EXPECT_EQ(config_next_word(word, sizeof word), 0);
}

// Each helper changes the buffer itself and returns it, so each call sees the previous call's
// result.
TEST(ConfigWords, TextHelpersWorkInPlace) {
    char text[] = "\"Mixed\" Case";
    EXPECT_STREQ(strip_quotes(text), "Mixed Case");
    EXPECT_STREQ(to_lower_text(text), "mixed case");
    EXPECT_STREQ(to_upper_text(text), "MIXED CASE");
}

// read_config_file returns 0 without a message when mds.cfg is missing and 1 after reading it. The
// file follows the same comment and blank-line rules as the arguments.
TEST(ConfigFile, ReadsMdsCfgFromTheWorkingFolderAndToleratesItsAbsence) {
    TempFolder folder;
    auto previous = std::filesystem::current_path();
    // The working folder is shared by the whole process, so it is restored at the end.
    std::filesystem::current_path(folder.path());
    MdsDb* db = mds_db_new();
    MessageCapture capture;
    EXPECT_EQ(read_config_file(db), 0);
    folder.file("mds.cfg", "# engine settings\nmaximum_iteration = 42\n\ndraw_mode = dots\n"
                           "num_data_dims = 3 # three\n");
    EXPECT_EQ(read_config_file(db), 1);
    EXPECT_EQ(db->max_iteration, 42);
    EXPECT_EQ(db->draw_mode, 1);
    EXPECT_EQ(db->num_data_dims, 3);
    EXPECT_TRUE(capture.messages().empty());
    mds_db_delete(db);
    std::filesystem::current_path(previous);
}
