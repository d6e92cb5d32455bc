/*
 * Reads settings of the form key = value into an MdsDb record, either from the file or from an
 * argument list. A single file-scope reader holds the current line, the read position and the
 * source. config_reader_reset must run before config_next_word, which fetches lines on demand and
 * hands out blank-separated words. config_push_back puts text back in front of the unread rest:
 * parse_config uses it to split key=value, and read_key_values uses it to split comma lists and to
 * hand an unknown flag word back as the next key. Values are read in the shape their mds_params
 * entry gives, then written to the record, and the three mode keys are written only at the end.
 */
#include "layout/MdsConfig.h"

#include "basic/TextTokens.h"
#include "layout/MdsDb.h"
#include "layout/MdsLocale.h"
#include "layout/MdsMemory.h"
#include "layout/MdsParams.h"
#include "layout/TextFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Holds a line of up to 399 characters and its terminator; fgets hands a longer file line over in
// more than one piece.
constexpr int kConfigLineSize = 400;
constexpr int kWordSize = 201; // words of up to 200 characters
// Holds the word that must be "="; a longer word is cut to 10 characters, and only an exact "="
// passes.
constexpr int kEqualsSize = 11;

struct ConfigReader {
    char line[kConfigLineSize];
    int position;
    int mode; // 0 file, 1 argument list
    FILE* file;
    int argc;
    char** argv;
    int next_argument;
};

// Shared by every word function below, so only one input can be read at a time. Zero-initialised,
// so before any reset the mode is 0 with a null file, and input ends at once.
ConfigReader reader = {};

bool fetch_line() {
    if (reader.mode == 1) {
        if (!reader.argv || reader.next_argument >= reader.argc ||
            !reader.argv[reader.next_argument]) {
            return false;
        }
        // The format keeps at most 398 characters of the argument and adds a line end, so the
        // argument always fits the 400-byte line with its terminator and prepare_line treats it as
        // one line.
        std::snprintf(reader.line, kConfigLineSize, "%.398s\n", reader.argv[reader.next_argument]);
        ++reader.next_argument;
        return true;
    }
    // Mode 0 with a null file, as left by read_config_file's closing reset, reports the end of
    // input.
    if (reader.mode == 0 && reader.file) {
        return std::fgets(reader.line, kConfigLineSize, reader.file) != nullptr;
    }
    return false;
}

// Makes the fetched line ready for reading words; an empty or comment line yields none.
void prepare_line() {
    reader.position = 0;
    // Emptying a comment or empty line makes config_next_word fetch the next line.
    if (reader.line[0] == '#' || reader.line[0] == '\n') {
        reader.line[0] = '\0';
        return;
    }
    // The line is cut at its end first and then at "#", so a trailing comment is never read as
    // words. Leading blanks are then skipped, so position rests on the first word or on the
    // terminator.
    reader.line[std::strcspn(reader.line, "\n")] = '\0';
    reader.line[std::strcspn(reader.line, "#")] = '\0';
    while (is_blank(reader.line[reader.position])) {
        ++reader.position;
    }
}

double to_number(const char* text) {
    // Text that is not a number becomes 0, as strtod gives, and NaN is turned into 0 as well.
    // Infinities are kept and reach the clamps that follow.
    double value = std::strtod(text, nullptr);
    return std::isnan(value) ? 0.0 : value;
}

// Clamps before converting, so an out-of-range double never reaches the cast. Inside the range it
// truncates toward zero: 3.9 gives 3, -3.9 gives -3, and 1e30 gives highest.
template <typename Integer> Integer truncate_to(double value, Integer lowest, Integer highest) {
    if (value >= static_cast<double>(highest)) {
        return highest;
    }
    if (value <= static_cast<double>(lowest)) {
        return lowest;
    }
    return static_cast<Integer>(value);
}

long to_long(double value) {
    return truncate_to<long>(value, LONG_MIN, LONG_MAX);
}

int to_int(double value) {
    return truncate_to<int>(value, INT_MIN, INT_MAX);
}

void store_text(char** field, char* value) {
    strip_quotes(value);
    // The word NULL leaves the field as it was. Quotes are stripped first, so a quoted NULL counts
    // too.
    if (std::strcmp(value, "NULL") != 0) {
        set_db_name(field, value);
    }
}

// The values of one key as read: its first word, its numbers and its flags.
struct KeyValues {
    // The first value word, of up to 200 characters, used by name and text keys.
    char first[kWordSize];
    // One slot per value word of a numeric key, each clamped to the parameter's range.
    double numbers[MDS_PARAM_MAX_NAMES];
    // The OR of the enum values of a flags key's words.
    int flags;
    int name_value;
};

// Reads the values of the key at index; 0 (with its message) when some are missing.
int read_key_values(int index, const char* key, KeyValues* values) {
    const MdsParam& param = mds_params[index];
    char word[kWordSize];
    int count = 0;
    // Reads up to value_count words. A flags key may stop earlier: at the end of input once it has
    // one flag, or at the first word that is not one of its flags.
    while (count < param.value_count) {
        if (!config_next_word(word, kWordSize)) {
            if (param.value_type == MDS_PARAM_FLAGS && count > 0) {
                break;
            }
            send_message("missing argument for config parameter:%s", key);
            return 0;
        }
        // "3,5" becomes "3", with "5" put back to be read next. A word that starts with a comma is
        // empty after the cut and is skipped without being counted, so ",5" yields only 5.
        if (char* comma = std::strchr(word, ',')) {
            *comma = '\0';
            config_push_back(comma + 1);
            if (word[0] == '\0') {
                continue;
            }
        }
        if (param.value_type == MDS_PARAM_FLAGS) {
            int flag = 0;
            if (!find_config_enum(word, index, &flag)) {
                // Put back so that parse_config reads it as the next key; a flags list therefore
                // ends where the next key starts, even on the same line.
                config_push_back(word); // the next key
                break;
            }
            values->flags |= flag;
        } else if (param.value_type != MDS_PARAM_NAME) {
            double number = to_number(word);
            // A range of 0 to 0 (within 1e-8) means no clamp. With a range of 0..1, the value 2.5
            // becomes 1.
            if (std::fabs(param.minimum) > 1e-8 || std::fabs(param.maximum) > 1e-8) {
                number = std::fmin(std::fmax(number, param.minimum), param.maximum);
            }
            values->numbers[count] = number;
        }
        if (count == 0) {
            std::strcpy(values->first, word);
        }
        ++count;
    }
    return 1;
}

// Writes one key's values to its record field: name keys store name_value, numeric keys store
// numbers[0] (truncated for integer fields), and text keys store the first word through
// store_text.
void store_value(MdsDb* db, int index, KeyValues* values) {
    const double number = values->numbers[0];
    const int name = values->name_value;
    switch (index) {
    case MDS_KEY_INTERACT_MODE:
        db->interact_mode = name;
        break;
    case MDS_KEY_OUTPUT_FILENAME:
        store_text(&db->output_filename, values->first);
        break;
    case MDS_KEY_SELECT_MODE:
        db->attractor_select_mode = name;
        break;
    case MDS_KEY_BONDS_PER_DATUM: {
        long bonds = to_long(number);
        // 3 becomes 4 and 6 stays 6; for negative odd counts the remainder is -1, so -3 becomes
        // -4.
        bonds += bonds % 2; // slots come in near and far pairs
        // INT_MAX - 1 is the largest even int, so the cap keeps the count even.
        db->bonds_per_datum = static_cast<int>(std::min<long>(bonds, INT_MAX - 1));
        break;
    }
    case MDS_KEY_DISTANCE_FUNCTION:
        db->distance_function = name;
        break;
    case MDS_KEY_STRESS_FUNCTION:
        db->stress_function = name;
        break;
    case MDS_KEY_STEP_FACTOR:
        db->step_factor = number;
        break;
    case MDS_KEY_NOISE_FACTOR:
        db->noise_factor = number;
        break;
    case MDS_KEY_GEN_SCREEN_COORDS:
        db->coord_init_mode = name;
        break;
    case MDS_KEY_DISTANCE_EXPRESSION:
        store_text(&db->distance_expression, values->first);
        break;
    case MDS_KEY_STRESS_EXPRESSION:
        store_text(&db->stress_expression, values->first);
        break;
    case MDS_KEY_DISPLAY_DIMENSIONS:
        db->display_dimensions = to_int(number);
        break;
    case MDS_KEY_MAXIMUM_ITERATION:
        db->max_iteration = to_long(number);
        break;
    case MDS_KEY_SAVE_FRAMES:
        db->save_frames = static_cast<unsigned char>(name);
        break;
    case MDS_KEY_FRAME_BASE_FILENAME:
        store_text(&db->frame_base_filename, values->first);
        break;
    case MDS_KEY_FIRST_FRAME_SAVED:
        db->first_frame_saved = to_long(number);
        break;
    case MDS_KEY_LAST_FRAME_SAVED:
        db->last_frame_saved = to_long(number);
        break;
    case MDS_KEY_SKIP_FRAMES:
        db->skip_frames = to_int(number);
        break;
    case MDS_KEY_DATA_SOURCE:
        db->data_source = name;
        break;
    case MDS_KEY_DATA_FILENAME:
        store_text(&db->data_filename, values->first);
        break;
    case MDS_KEY_NORMALIZE_FUNCTION:
        db->normalize_function = name;
        // The code is stored, and the matching normalisation is also selected right away.
        select_normalize_function(name);
        break;
    case MDS_KEY_INTERPOLATE:
        db->interpolate = static_cast<unsigned char>(name);
        break;
    case MDS_KEY_NUM_INTERPOLATE_STEPS:
        db->num_interpolate_steps = to_int(number);
        break;
    case MDS_KEY_CLUSTER_PROBABILITY:
        db->cluster_probability = number;
        break;
    case MDS_KEY_NUM_DATA_POINTS:
        db->num_points = to_long(number);
        break;
    case MDS_KEY_NUM_DATA_DIMS:
        db->num_data_dims = to_long(number);
        break;
    default: // the flag keys are stored at the end; the others are read and ignored
        break;
    }
}

} // namespace

// Any positive mode selects the argument list. next_argument starts at 1, so argv[0] is never
// read. Clearing the line makes the next word come from the new source.
void config_reader_reset(int mode, FILE* file, int argc, char** argv) {
    reader.line[0] = '\0';
    reader.position = 0;
    reader.mode = mode <= 0 ? 0 : 1;
    reader.file = file;
    reader.argc = argc;
    reader.argv = argv;
    reader.next_argument = 1;
}

int config_next_word(char* dst, int max) {
    // Fetches lines until one has an unread word; comment and empty lines come out empty and are
    // passed over.
    while (reader.line[reader.position] == '\0') {
        if (!fetch_line()) {
            return 0;
        }
        prepare_line();
    }
    int start = reader.position;
    while (reader.line[reader.position] != '\0' && !is_blank(reader.line[reader.position])) {
        ++reader.position;
    }
    // A word longer than max - 1 is cut in dst, but position has already passed the whole word, so
    // its tail is never read as another word.
    int length = std::min(reader.position - start, max - 1);
    std::memcpy(dst, reader.line + start, static_cast<size_t>(length));
    dst[length] = '\0';
    // Skips trailing blanks so that an empty rest means the line is used up.
    while (is_blank(reader.line[reader.position])) {
        ++reader.position;
    }
    return 1;
}

void config_push_back(const char* text) {
    const char* rest = reader.line + reader.position;
    size_t length = std::strlen(text);
    // Does nothing, and tells no one, when the text is empty or when the text, a blank, the rest
    // and a terminator would not fit in 400 bytes.
    if (length == 0 || length + 1 + std::strlen(rest) >= static_cast<size_t>(kConfigLineSize)) {
        return;
    }
    size_t rest_length = std::strlen(rest);
    // Everything before position has been read and is overwritten. The rest moves right by the
    // text length plus one. For example, rest "val" with text "=" gives "= val" and position 0.
    std::memmove(reader.line + length + 1, rest, rest_length + 1);
    std::memcpy(reader.line, text, length);
    reader.line[length] = ' ';
    reader.position = 0;
}

int parse_config(MdsDb* db) {
    if (!db) {
        return 0;
    }
    ScopedCLocale c_locale;
    int mode_flags[3] = {0, 0, 0}; // output, draw and plot mode
    char key[kWordSize];
    while (config_next_word(key, kWordSize)) {
        // For "key=", the value put back is empty and dropped, so the value comes from the
        // following words. A word that starts with "=" is not split and fails as an unknown key.
        char* equals = std::strchr(key, '=');
        if (equals && equals != key) { // key=value: read on as key, "=", value
            *equals = '\0';
            // The value is put back first and "=" second, since each push goes in front; "width=5"
            // then reads as "width", "=", "5".
            config_push_back(equals + 1);
            config_push_back("=");
        }
        int index = find_config_key(key);
        if (index < 0) {
            send_message("Unrecognized program parameter: %s", key);
            return 0;
        }
        char equals_word[kEqualsSize];
        if (!config_next_word(equals_word, kEqualsSize) || std::strcmp(equals_word, "=") != 0) {
            send_message("missing '=' in config parameter: %s", key);
            return 0;
        }
        // Cleared for each key so that flags start at 0 and unused number slots are 0.
        KeyValues values = {};
        if (!read_key_values(index, key, &values)) {
            return 0;
        }
        if (mds_params[index].value_type == MDS_PARAM_NAME &&
            !find_config_enum(values.first, index, &values.name_value)) {
            send_message("invalid argument parameter for %s: %s", key, values.first);
            return 0;
        }
        // Needs output, draw and plot mode to have consecutive indexes in that order. When a mode
        // key appears more than once, its flags are ORed together.
        if (index >= MDS_KEY_OUTPUT_MODE && index <= MDS_KEY_PLOT_MODE) {
            mode_flags[index - MDS_KEY_OUTPUT_MODE] |= values.flags;
        }
        // When a later key fails, the keys already stored here stay in the record.
        store_value(db, index, &values);
    }
    int* const mode_fields[3] = {&db->output_mode, &db->draw_mode, &db->plot_mode};
    for (int k = 0; k < 3; ++k) {
        // A mode whose flags add up to 0 keeps its earlier value in the record.
        if (mode_flags[k] != 0) {
            *mode_fields[k] = mode_flags[k];
        }
    }
    return 1;
}

int read_config_file(MdsDb* db) {
    FILE* file = std::fopen("mds.cfg", "r");
    if (!file) {
        return 0;
    }
    SkipByteOrderMark(file);
    config_reader_reset(0, file, 0, nullptr);
    int result = parse_config(db);
    std::fclose(file);
    // Resets after closing so that no later word read can touch the closed file.
    config_reader_reset(0, nullptr, 0, nullptr);
    return result;
}

int parse_config_args(MdsDb* db, int argc, char** argv) {
    config_reader_reset(1, nullptr, argc, argv);
    return parse_config(db);
}

// Copies every character but the double quote down in place, so a"b"c becomes abc; a null text is
// returned unchanged.
char* strip_quotes(char* text) {
    if (text) {
        char* kept = text;
        for (const char* c = text; *c; ++c) {
            if (*c != '"') {
                *kept++ = *c;
            }
        }
        *kept = '\0';
    }
    return text;
}

char* to_lower_text(char* text) {
    // Each character is cast to unsigned char because passing a negative char to tolower is
    // undefined.
    for (char* c = text; c && *c; ++c) {
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return text;
}

char* to_upper_text(char* text) {
    for (char* c = text; c && *c; ++c) {
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    return text;
}
