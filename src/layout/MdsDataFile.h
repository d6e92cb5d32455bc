#pragma once

#include <cstdio>

struct MdsDb;
struct MdsPoint;

// The engine's own data file: a name line; a line with the point and dimension counts;
// one line per dimension (name or "quoted name", kind label/nominal/numeric, minimum,
// maximum, flag, "disabled" leaving it out of distances); one line of values per point;
// optionally one line of links per point (a count, then point ids). Lines that begin with
// "#" and empty lines are skipped, and text after a "#" is ignored.

// Reads the record's data file and prepares the layout (normalised data, bonds, start
// coordinates); failures go to message_fn and leave the record to its caller.
void load_data_file(MdsDb* db);
// 1 when the file was read (its links may be missing), 0 when a line is missing or malformed.
int read_data_file(FILE* file, MdsDb* db);
// 1 with the next line that is neither empty nor a comment, cut at its first "#" (and then
// without leading white space) and without its line end; 0 at the end of the file.
int read_data_line(FILE* file, char* buffer, int size);
// At the first double quote of a line: the text up to the last double quote into name;
// returns the rest of the line behind it, or null when the line has only one quote.
const char* quoted_name(const char* text, char* name, int size);
// Skips white space, copies the word into word and returns the rest of the line behind it.
const char* first_word(const char* text, char* word, int size);
// Appends a copy of the text with its column to the point's nominal values.
void point_add_nominal(MdsPoint* point, int column, const char* text);

// Opens the record's output file for writing as its log; 1 when it could be opened.
int open_output_file(MdsDb* db);
// Writes the record's settings and statistics to its log.
void print_db_info(MdsDb* db);
// Releases the record and ends the process with exit code 0.
[[noreturn]] void mds_db_exit(MdsDb* db);
