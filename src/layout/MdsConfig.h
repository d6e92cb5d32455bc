#pragma once

#include <cstdio>

struct MdsDb;

// Reads settings of the form "key = value" into a record, from the file "mds.cfg" or from
// an argument list (one line per argument, the first argument skipped). Text after "#"
// on a line is ignored; values may be separated by blanks or commas.

// 0 when "mds.cfg" cannot be opened in the working directory; else what parse_config gives.
int read_config_file(MdsDb* db);
int parse_config_args(MdsDb* db, int argc, char** argv);
// 1 when the whole input was read, 0 at the first error (reported through message_fn).
int parse_config(MdsDb* db);

// Word reader over the current input: mode 0 reads the file, any other mode the arguments.
void config_reader_reset(int mode, FILE* file, int argc, char** argv);
// 1 with the next word (at most max - 1 characters of it) in dst, 0 at the end of input.
int config_next_word(char* dst, int max);
// Puts the text back in front of the rest of the current line, when it fits.
void config_push_back(const char* text);

// In place; each returns its argument.
char* strip_quotes(char* text);
char* to_lower_text(char* text);
char* to_upper_text(char* text);
