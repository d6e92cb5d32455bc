/*
 * Reads the engine's data file into an MdsDb record and prepares the layout from it.
 * read_data_file takes the name, the counts, the column lines, the value lines and the optional
 * link lines in that order, through read_data_line, which returns only lines with content. The
 * counts are checked against the bytes left in the file before mds_db_alloc_tables sizes the
 * tables from them. load_data_file frees old tables only after the file has opened; after a good
 * read it copies, normalises, builds bonds and places start coordinates. The rest manages the
 * record's log file, writes a summary to it and ends the process.
 */
#include "layout/MdsDataFile.h"

#include "basic/TextTokens.h"
#include "layout/MdsBonds.h"
#include "layout/MdsDb.h"
#include "layout/MdsIterate.h"
#include "layout/MdsLocale.h"
#include "layout/MdsMemory.h"
#include "layout/TextFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A line of 2000 characters plus its line end just fits; read_data_line rejects a longer one.
constexpr int kLineLimit = 2000;
constexpr int kLineSize = kLineLimit + 2; // the characters, a line end and the terminator
// A file whose size cannot be told (a pipe) may still announce at most this many values.
constexpr long double kMaxCellsOfUnsizedFile = 1 << 27;

// Also true for the empty text.
bool only_blanks(const char* text) {
    for (; *text; ++text) {
        if (!is_blank(*text)) {
            return false;
        }
    }
    return true;
}

// Compares without case against a lowercase literal; both must end together, so "Numerics" does
// not match "numeric".
bool equals_lower(const char* text, const char* lower) {
    for (; *text && *lower; ++text, ++lower) {
        if (std::tolower(static_cast<unsigned char>(*text)) != *lower) {
            return false;
        }
    }
    return *text == '\0' && *lower == '\0';
}

// The next blank-separated word behind the cursor, or null when there is none.
const char* next_word(const char* cursor, char* word, int size) {
    while (is_blank(*cursor)) {
        ++cursor;
    }
    if (*cursor == '\0') {
        return nullptr;
    }
    int length = 0;
    for (; *cursor && !is_blank(*cursor); ++cursor) {
        if (length < size - 1) {
            word[length++] = *cursor;
        }
    }
    word[length] = '\0';
    return cursor;
}

int count_words(const char* line) {
    char word[kLineSize];
    int count = 0;
    for (const char* cursor = line; (cursor = next_word(cursor, word, kLineSize)); ++count) {
    }
    return count;
}

// Reads column k: its name, then exactly four fields (kind, minimum, maximum, flag). Returns 0 and
// leaves the column unset when any of them is missing.
int read_column(const char* line, MdsDb* db, int k) {
    char name[kLineSize];
    const char* quote = std::strchr(line, '"');
    // When the line has a double quote anywhere, the name runs from its first quote to its last,
    // and text before the first quote is ignored. For example, "body height" numeric 0 2 on gives
    // the name body height.
    const char* rest =
        quote ? quoted_name(quote, name, kLineSize) : first_word(line, name, kLineSize);
    if (!rest || name[0] == '\0') {
        return 0;
    }
    char kind[kLineSize], flag[kLineSize];
    double minimum, maximum;
    // The 2001 width fits the 2002-byte buffers.
    if (std::sscanf(rest, "%2001s %lf %lf %2001s", kind, &minimum, &maximum, flag) != 4) {
        return 0;
    }
    const char* const kinds[] = {"label", "nominal", "numeric"};
    int found = -1;
    for (int code = 0; code < 3; ++code) {
        if (equals_lower(kind, kinds[code])) {
            // The kind is stored as its index in kinds: label 0, nominal 1, numeric 2.
            found = code;
        }
    }
    if (found < 0) {
        return 0;
    }
    MdsColumn& column = db->columns[k];
    column.kind = found;
    set_db_name(&column.name, name);
    column.minimum = minimum;
    column.maximum = maximum;
    // Only the word "disabled", in any case, turns the dimension off; any other flag word enables
    // it.
    db->dimension_mask[k] = equals_lower(flag, "disabled") ? 0 : 1;
    return 1;
}

int read_row_values(const char* line, MdsDb* db, int i) {
    // Needs exactly one word per column, in column order, so label and nominal values cannot
    // contain blanks.
    if (count_words(line) != db->num_data_dims) {
        return 0;
    }
    MdsPoint* point = &db->points[i];
    char word[kLineSize];
    const char* cursor = line;
    for (int k = 0; (cursor = next_word(cursor, word, kLineSize)); ++k) {
        switch (db->columns[k].kind) {
        case MDS_COLUMN_LABEL:
            set_db_name(&point->label, word);
            break;
        case MDS_COLUMN_NOMINAL:
            point_add_nominal(point, k, word);
            break;
        default:
            // Numeric values go to row i of the data table; a word that is not a number is stored
            // as 0.
            db->data->double_rows[i][k] = std::strtod(word, nullptr);
        }
    }
    return 1;
}

// A link count and then the ids, as many as the line holds and the point has room for.
void read_links(const char* line, MdsPoint* point) {
    char* end;
    long count = std::strtol(line, &end, 10);
    point->link_count = 0;
    // Stops at the announced count, at MDS_MAX_LINKS, at the first word that is not a number, or
    // at an id outside the int range; a count of 0 or less reads none. "3 4 7" gives links 4 and 7
    // with link_count 2.
    for (const char* cursor = end; point->link_count < count && point->link_count < MDS_MAX_LINKS;
         cursor = end) {
        long id = std::strtol(cursor, &end, 10);
        if (end == cursor || id < INT_MIN || id > INT_MAX) {
            break;
        }
        point->links[point->link_count++] = static_cast<int>(id);
    }
}

// The bytes from the file's position to its end; -1 when the file cannot tell.
long long remaining_bytes(FILE* file) {
    // Seeks to the end and back to the starting position, so on success the read position is
    // unchanged.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) {
        return -1;
    }
    return end - here;
}

// Whether the rest of the file can hold the counts of its header: a column line holds five
// words and a point line one word per dimension, each word a character and a separator.
// Checked before the tables are allocated from the counts.
bool counts_fit(FILE* file, long points, long dims) {
    const long long remaining = remaining_bytes(file);
    if (remaining < 0) {
        // With no known size, only the product is limited, to 2^27 cells; 1000 points of 1000
        // dimensions (10^6 cells) pass.
        return static_cast<long double>(points) * dims <= kMaxCellsOfUnsizedFile;
    }
    // 100 points of 3 dimensions need at least 2*3*5 + 2*3*100 - 1 = 629 bytes. Long double keeps
    // products of counts up to INT_MAX from overflowing.
    const long double needed = 2.0L * dims * 5 + 2.0L * dims * points - 1;
    return needed <= static_cast<long double>(remaining);
}

} // namespace

int read_data_line(FILE* file, char* buffer, int size) {
    while (std::fgets(buffer, size, file)) {
        size_t length = std::strlen(buffer);
        // A piece without a line end is a too-long line unless it is the file's last line, and the
        // whole read fails then.
        if (length > 0 && buffer[length - 1] != '\n' && !std::feof(file)) {
            return 0; // longer than the reader takes
        }
        // Cuts at the first CR or LF, so CRLF line ends are handled too.
        buffer[std::strcspn(buffer, "\r\n")] = '\0';
        if (buffer[0] == '#' || only_blanks(buffer)) {
            continue;
        }
        // Leading blanks are removed only when a "#" was found; other lines keep them, and
        // next_word skips them later.
        if (char* comment = std::strchr(buffer, '#')) {
            *comment = '\0';
            if (only_blanks(buffer)) {
                continue;
            }
            char* start = buffer;
            while (is_blank(*start)) {
                ++start;
            }
            std::memmove(buffer, start, std::strlen(start) + 1);
        }
        return 1;
    }
    return 0;
}

const char* quoted_name(const char* text, char* name, int size) {
    const char* last = std::strrchr(text, '"');
    // strrchr finds the same quote, so the line has only one.
    if (last == text) {
        return nullptr;
    }
    // Takes the characters strictly between the first and last quote, cut to size - 1.
    int length = std::min(static_cast<int>(last - text - 1), size - 1);
    std::memcpy(name, text + 1, static_cast<size_t>(length));
    name[length] = '\0';
    return last + 1;
}

const char* first_word(const char* text, char* word, int size) {
    const char* rest = next_word(text, word, size);
    if (!rest) {
        // With no word, it gives an empty word and the end of the text instead of null, so
        // read_column still fails on the empty name.
        word[0] = '\0';
        return text + std::strlen(text);
    }
    return rest;
}

void point_add_nominal(MdsPoint* point, int column, const char* text) {
    // Appends at the tail, so values keep the column order of their line. When the node cannot be
    // allocated, the value is dropped without notice.
    MdsNominalValue* value = static_cast<MdsNominalValue*>(mcalloc(1, sizeof(MdsNominalValue)));
    if (!value) {
        return;
    }
    value->text = mds_strdup(text);
    value->column = column;
    if (point->nominal_tail) {
        point->nominal_tail->next = value;
    } else {
        point->nominal_head = value;
    }
    point->nominal_tail = value;
}

int read_data_file(FILE* file, MdsDb* db) {
    if (!file || !db) {
        return 0;
    }
    ScopedCLocale c_locale;
    SkipByteOrderMark(file);
    char line[kLineSize];
    if (!read_data_line(file, line, kLineSize)) {
        return 0;
    }
    // The name is set before the counts are checked, so it stays set even when the read then
    // fails.
    set_db_name(&db->name, line);
    long points, dims;
    // Both counts must lie in 1..INT_MAX because the loops and tables use int. counts_fit runs
    // before any allocation, so a small file announcing huge counts allocates nothing.
    if (!read_data_line(file, line, kLineSize) ||
        std::sscanf(line, "%ld %ld", &points, &dims) != 2 || points < 1 || points > INT_MAX ||
        dims < 1 || dims > INT_MAX || !counts_fit(file, points, dims)) {
        return 0;
    }
    db->num_points = points;
    db->num_data_dims = dims;
    // The tables also take their sizes from the record's display_dimensions and bonds_per_datum.
    if (!mds_db_alloc_tables(db)) {
        return 0;
    }
    for (int k = 0; k < dims; ++k) {
        if (!read_data_line(file, line, kLineSize) || !read_column(line, db, k)) {
            return 0;
        }
    }
    // Rows come after all column lines because read_row_values chooses by each column's kind.
    for (int i = 0; i < points; ++i) {
        if (!read_data_line(file, line, kLineSize) || !read_row_values(line, db, i)) {
            return 0;
        }
    }
    // Link lines are optional: the loop stops quietly at the end of the file, and later points are
    // not touched.
    for (int i = 0; i < points && read_data_line(file, line, kLineSize); ++i) {
        read_links(line, &db->points[i]);
    }
    return 1;
}

void load_data_file(MdsDb* db) {
    if (!db) {
        return;
    }
    // A null file name opens "", which fails and is reported.
    const char* name = db->data_filename ? db->data_filename : "";
    std::string path(name);
    // Turns backslashes into slashes, so a name written with them, like the default from
    // mds_db_defaults, opens on systems that separate with slashes.
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        send_message("Error openning input data file: %s", name);
        return;
    }
    // Old tables are freed only once the file has opened, so a name that cannot be opened keeps
    // the previous data.
    if (db->points) {
        mds_db_free_tables(db);
    }
    int read = read_data_file(file, db);
    std::fclose(file);
    if (!read) {
        send_message("Error reading input data file: %s", name);
        return;
    }
    // Runs before normalisation, so the copy between the two tables takes the values as read.
    // Bonds and start coordinates then use the normalised data.
    table_copy(db->raw_data, db->data);
    table_normalize_columns(db->data);
    bonds_from_data(db);
    init_coordinates(db);
}

int open_output_file(MdsDb* db) {
    if (!db || !db->output_filename) {
        return 0;
    }
    // The previous log is closed first; when fopen fails, log is null afterwards.
    if (db->log) {
        std::fclose(db->log);
    }
    db->log = std::fopen(db->output_filename, "w");
    return db->log != nullptr;
}

void print_db_info(MdsDb* db) {
    if (!db || !db->log) {
        return;
    }
    ScopedCLocale c_locale;
    FILE* log = db->log;
    auto text = [](const char* value) { return value ? value : ""; };
    std::fprintf(log, "\nGeneral DB info:\n\n");
    std::fprintf(log, "Name: %s\n", text(db->name));
    std::fprintf(log, "Input file: %s\n", text(db->data_filename));
    std::fprintf(log, "Output file: %s\n", text(db->output_filename));
    std::fprintf(log, "Num Points: %ld\n", db->num_points);
    std::fprintf(log, "Num Clusters: %ld\n", db->num_clusters);
    std::fprintf(log, "Num data dimensions: %ld\n", db->num_data_dims);
    std::fprintf(log, "Num display dimensions: %ld\n", static_cast<long>(db->display_dimensions));
    std::fprintf(log, "Max Iteration: %ld\n", db->max_iteration);
    std::fprintf(log, "\nDB modes:\n\n");
    std::fprintf(log, "Max Children: %ld\n", db->max_children);
    std::fprintf(log, "Data init mode: %d\n", db->data_source);
    std::fprintf(log, "Coord init mode: %d\n", db->coord_init_mode);
    std::fprintf(log, "Attractor select mode: %d\n", db->attractor_select_mode);
    std::fprintf(log, "Output mode: %d\n", db->output_mode);
    std::fprintf(log, "Draw mode: %d\n", db->draw_mode);
    std::fprintf(log, "Plot mode: %d\n", db->plot_mode);
    std::fprintf(log, "\nDB state variables:\n\n");
    std::fprintf(log, "Distance function: %d\n", db->distance_function);
    std::fprintf(log, "Num bonds: %d\n", db->bonds_per_datum);
    std::fprintf(log, "Cluster Probability: %f\n", db->cluster_probability);
    std::fprintf(log, "\nDB stats:\n\n");
    std::fprintf(log, "Num nD distances: %ld\n", db->stats.pair_count);
    std::fprintf(log, "Min nD distance: %f\n", db->stats.minimum);
    std::fprintf(log, "Max nD distance: %f\n", db->stats.maximum);
    std::fprintf(log, "Mean nD distances: %f\n", db->stats.mean);
    long bonds = 0;
    // Sums bond_count over every allocated point. The mean divides by num_points and is 0 when
    // there are none.
    for (long i = 0; db->points && i < db->allocated_points; ++i) {
        bonds += db->points[i].bond_count;
    }
    std::fprintf(log, "(counting)Num nD distances: %ld\n", bonds);
    std::fprintf(log, "mean nD distances per datum: %f\n",
                 db->num_points > 0 ? static_cast<double>(bonds) / db->num_points : 0.0);
}

void mds_db_exit(MdsDb* db) {
    mds_db_delete(db);
    std::exit(0);
}
